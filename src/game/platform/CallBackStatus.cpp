/*
 * Turns a CallBackStatus into text. Each case returns the enumerator's own spelling letter for
 * letter, so CALL_FALIED reads exactly like that, and code that compares or searches these texts
 * depends on it. Renaming an enumerator therefore means changing its string as well, and a new one
 * needs its own case. There is no shared state.
 */
#include "game/platform/CallBackStatus.h"

namespace game {

std::string ToString(CallBackStatus status) {
    switch (status) {
        case CallBackStatus::None:
            return "None";
        case CallBackStatus::CALL_SUCCESS:
            return "CALL_SUCCESS";
        case CallBackStatus::CALL_FALIED:
            return "CALL_FALIED";
        case CallBackStatus::CALL_SURE:
            return "CALL_SURE";
        case CallBackStatus::CALL_CANCEL:
            return "CALL_CANCEL";
        case CallBackStatus::CALL_GO:
            return "CALL_GO";
        case CallBackStatus::CALL_LOADFALIED:
            return "CALL_LOADFALIED";
        case CallBackStatus::CALL_ERROR:
            return "CALL_ERROR";
        case CallBackStatus::CALL_AD_SHOW:
            return "CALL_AD_SHOW";
        case CallBackStatus::CALL_AD_CLICK:
            return "CALL_AD_CLICK";
        case CallBackStatus::CALL_AD_LOADED:
            return "CALL_AD_LOADED";
        case CallBackStatus::CALL_START:
            return "CALL_START";
        case CallBackStatus::CALL_UPDATE:
            return "CALL_UPDATE";
        case CallBackStatus::CALL_INVALID:
            return "CALL_INVALID";
        case CallBackStatus::CALL_SKIPPED:
            return "CALL_SKIPPED";
        case CallBackStatus::CALL_CLOSE:
            return "CALL_CLOSE";
        case CallBackStatus::CALL_REQUEST_SHOW:
            return "CALL_REQUEST_SHOW";
        case CallBackStatus::CALL_Revenue:
            return "CALL_Revenue";
        case CallBackStatus::CALL_AD_IMPRESSION:
            return "CALL_AD_IMPRESSION";
        case CallBackStatus::CALL_BILLING_ALREADY_OWNED:
            return "CALL_BILLING_ALREADY_OWNED";
    }
    // Reached by a number that has no case above, which an enum class can hold after a cast. Its
    // decimal digits are returned, so the value stays visible.
    return std::to_string(static_cast<int>(status));
}

}  // namespace game
