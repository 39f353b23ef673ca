/*
 * Hands the words after the program name, with the standard streams, to Run, and returns its
 * status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli/shell/run.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return zqx::cli::Run(args, std::cout, std::cerr);
}
