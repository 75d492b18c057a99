/*
 * Holds the one shared set of fault hooks, empty until tests install theirs.
 */
#include "viewer/catalog/FaultPoints.h"

namespace faultpoints {

Hooks& hooks() {
    static Hooks h;
    return h;
}

}  // namespace faultpoints
