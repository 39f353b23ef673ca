// zqx70me: the motion editor.
#include "ui/shell/application.h"

int main(int argc, char** argv) {
    return zqx::RunEditor(argc, argv);
}
