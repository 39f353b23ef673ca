#include "core/view3d/view_control.h"

namespace zqx {

int ReverseFactor(int stored) { return stored == -1 ? -1 : 1; }

bool ButtonChoiceMatches(int choice, bool left, bool right) {
    switch (choice) {
        case 0:
            return left && !right;
        case 1:
            return right && !left;
        case 2:
            return left && right;
        default:
            return false;
    }
}

}  // namespace zqx
