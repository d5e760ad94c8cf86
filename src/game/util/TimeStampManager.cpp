/*
 * Reads the time since a named mark; with autoRemove a successful read also drops the mark, so the
 * next read finds none.
 */
#include "game/util/TimeStampManager.h"

#include <climits>

namespace game {

bool TimeStampManager::TryGetIntervalTime(std::string_view name, int& seconds, bool autoRemove) {
    const auto it = s_Stamps.find(std::string(name));
    if (it == s_Stamps.end()) {
        seconds = INT_MAX;
        return false;
    }
    seconds = static_cast<int>(stampTime() - it->second);
    if (autoRemove) s_Stamps.erase(it);
    return true;
}

}  // namespace game
