/*
 * Turns a shutdown type into fixed text; a value outside the enum's three falls through to
 * "Unknown".
 */
#include "framework/ShutdownType.h"

namespace framework {

const char* ToString(ShutdownType type) {
    switch (type) {
        case ShutdownType::None:
            return "None";
        case ShutdownType::Restart:
            return "Restart";
        case ShutdownType::Quit:
            return "Quit";
    }
    return "Unknown";
}

}  // namespace framework
