/*
 * Keeps the shared analytics log open for this object's lifetime; a failed open leaves analytics
 * running.
 */
#include "game/platform/DesktopAnalytics.h"

#include "game/platform/AnalyticsLog.h"

namespace game {

DesktopAnalytics::DesktopAnalytics(const std::filesystem::path& dataFolder) {
    AnalyticsLog::Shared().Open(dataFolder / LogFile);
}

DesktopAnalytics::~DesktopAnalytics() {
    AnalyticsLog::Shared().Close();
}

}  // namespace game
