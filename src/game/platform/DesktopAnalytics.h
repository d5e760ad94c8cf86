#pragma once
// The desktop's analytics front object: the same events as on a device, and it opens the
// local analytics log (logs/analytics.ndjson in the user's data folder) that the desktop
// bridge writes every analytics call to, so a developer reads exactly what a device sends.

#include <filesystem>

#include "game/platform/AnalyticsBase.h"

namespace game {

class DesktopAnalytics : public AnalyticsBase {
public:
    static constexpr const char* LogFile = "logs/analytics.ndjson";

    explicit DesktopAnalytics(const std::filesystem::path& dataFolder);
    ~DesktopAnalytics() override;
};

}  // namespace game
