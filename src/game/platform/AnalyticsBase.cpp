/*
 * Sends level events and stage progress actions to the platform component. Level events are built
 * in a dictionary borrowed from the component, pass through the virtual OnEvent and go back to the
 * component afterwards. Progress actions go straight to it with a status word. Without a platform
 * component the calls do nothing.
 */
#include "game/platform/AnalyticsBase.h"

#include "game/app/GameEntryBase.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/platform/DesktopAnalytics.h"

namespace game {

std::unique_ptr<AnalyticsBase> AnalyticsBase::Create(const std::filesystem::path& dataFolder) {
#if defined(__ANDROID__)
    (void)dataFolder;
    return std::make_unique<AnalyticsBase>();
#else
    return std::make_unique<DesktopAnalytics>(dataFolder);
#endif
}

// The slots keep a bare this, so the object must live as long as the stage service can call them.
// They reach the virtual methods, so an override in a derived class takes effect, and the
// whole-number score is widened to float.
void AnalyticsBase::InstallLinks() {
    GameServiceLinks& links = GameServiceLinks::Current();
    links.OnProcessStartAction = [this](const std::string& p1, const std::string& p2,
                                        const std::string& p3, int score) {
        OnProcessStartAction(p1, p2, p3, static_cast<float>(score));
    };
    links.OnProcessFailAction = [this](const std::string& p1, const std::string& p2,
                                       const std::string& p3, int score) {
        OnProcessFailAction(p1, p2, p3, static_cast<float>(score));
    };
}

// The check comes first because Platform() of the game entry returns a reference and so cannot
// express absence.
PlatformComponentBase* AnalyticsBase::Platform() {
    return GameEntryBase::HasPlatform() ? &GameEntryBase::Platform() : nullptr;
}

void AnalyticsBase::OnEvent(const std::string& eventName,
                            PlatformComponentBase::ParamDictionary* param) {
    if (auto* platform = Platform()) platform->SendEvent(eventName, param, false);
}

void AnalyticsBase::LevelStart(const std::string& levelName) {
    PlatformComponentBase* platform = Platform();
    if (platform == nullptr) return;
    auto dic = platform->ParamDic();
    (*dic)["level_name"] = levelName;
    OnEvent("level_start", dic.get());
    // The dictionary goes back only after OnEvent has returned, since the event gets just a raw
    // pointer to it.
    platform->RecycleDic(std::move(dic));
}

void AnalyticsBase::LevelEnd(const std::string& levelName, std::int64_t time, bool success) {
    PlatformComponentBase* platform = Platform();
    if (platform == nullptr) return;
    auto dic = platform->ParamDic();
    (*dic)["level_name"] = levelName;
    // Optional fields are left out rather than sent as false or 0: a failed level with time 0 adds
    // level_name alone.
    if (success) (*dic)["success_bool"] = "True";
    if (time > 0) (*dic)["qk_time_long"] = std::to_string(time);
    OnEvent("level_end", dic.get());
    platform->RecycleDic(std::move(dic));
}

void AnalyticsBase::OnProcessStartAction(const std::string& p1, const std::string& p2,
                                         const std::string& p3, float score) {
    if (auto* platform = Platform()) platform->OnProcessAction("start", p1, p2, p3, score);
}

void AnalyticsBase::OnProcessCompleteAction(const std::string& p1, const std::string& p2,
                                            const std::string& p3, float score) {
    if (auto* platform = Platform()) platform->OnProcessAction("complete", p1, p2, p3, score);
}

void AnalyticsBase::OnProcessFailAction(const std::string& p1, const std::string& p2,
                                        const std::string& p3, float score) {
    if (auto* platform = Platform()) platform->OnProcessAction("fail", p1, p2, p3, score);
}

}  // namespace game
