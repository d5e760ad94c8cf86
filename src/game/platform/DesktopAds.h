#pragma once
// What a desktop run does with ads. A desktop has no ad network, so by default it shows no
// banner and no interstitial, and a rewarded action grants its reward after a short card of
// the game's own that says so. `Simulate` keeps the simulator's stand-in ad views, for
// developing and testing the ad paths.

#include <optional>
#include <string>

namespace game {

enum class DesktopAds { None, Simulate };

inline const char* ToString(DesktopAds ads) {
    return ads == DesktopAds::Simulate ? "simulate" : "none";
}

inline std::optional<DesktopAds> ParseDesktopAds(const std::string& name) {
    if (name == "none") return DesktopAds::None;
    if (name == "simulate") return DesktopAds::Simulate;
    return std::nullopt;
}

}  // namespace game
