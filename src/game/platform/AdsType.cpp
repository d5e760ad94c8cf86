/*
 * Turns an AdsType into readable text, for instance where a log or message needs the kind of an
 * ad. The names are spelled out case by case because C++ keeps no enumerator names at run time, so
 * a new enumerator needs its own case here. The function holds no state and returns a fresh string
 * each time.
 */
#include "game/platform/AdsType.h"

namespace game {

std::string ToString(AdsType type) {
    switch (type) {
        case AdsType::None:
            return "None";
        case AdsType::AT_Banner_Top:
            return "AT_Banner_Top";
        case AdsType::AT_Banner_Bottom:
            return "AT_Banner_Bottom";
        case AdsType::AT_Interstitial:
            return "AT_Interstitial";
        case AdsType::AT_RewardVideo:
            return "AT_RewardVideo";
        case AdsType::AT_Native:
            return "AT_Native";
        case AdsType::AT_FullScreenVideo:
            return "AT_FullScreenVideo";
        case AdsType::AT_SplashAd:
            return "AT_SplashAd";
        case AdsType::AT_NativeBanner:
            return "AT_NativeBanner";
        case AdsType::AT_Banner_Native_Top:
            return "AT_Banner_Native_Top";
        case AdsType::AT_Interstitial_Graphic:
            return "AT_Interstitial_Graphic";
        case AdsType::AT_Interactive:
            return "AT_Interactive";
        case AdsType::AT_Reward_IntVideo:
            return "AT_Reward_IntVideo";
        case AdsType::AT_Native_Int:
            return "AT_Native_Int";
        case AdsType::Cross_Card:
            return "Cross_Card";
        case AdsType::Cross_Folder:
            return "Cross_Folder";
        case AdsType::Cross_Icon:
            return "Cross_Icon";
        case AdsType::Cross_Icons:
            return "Cross_Icons";
        case AdsType::Cross_Float:
            return "Cross_Float";
        case AdsType::IA_Icon:
            return "IA_Icon";
        case AdsType::H5GameIcon:
            return "H5GameIcon";
    }
    // An enum class can hold a number that no enumerator names, and such a value falls out of the
    // switch. The value 14, for example, comes out as "14".
    return std::to_string(static_cast<int>(type));
}

}  // namespace game
