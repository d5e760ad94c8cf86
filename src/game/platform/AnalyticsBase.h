#pragma once
// The analytics front object of the game entry: level start and end events and the
// progress actions (start, complete, fail) of a stage, sent through the platform
// component. Create() makes the one for this platform (on a desktop the one that also
// opens the local analytics log).

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "game/platform/PlatformComponentBase.h"

namespace game {

class AnalyticsBase {
public:
    AnalyticsBase() = default;
    virtual ~AnalyticsBase() = default;
    AnalyticsBase(const AnalyticsBase&) = delete;
    AnalyticsBase& operator=(const AnalyticsBase&) = delete;

    // The front object of this platform; `dataFolder` is the user's data folder.
    static std::unique_ptr<AnalyticsBase> Create(const std::filesystem::path& dataFolder);

    // Fills the progress-action slots of the stage service (GameServiceLinks).
    void InstallLinks();

    virtual void OnEvent(const std::string& eventName,
                         PlatformComponentBase::ParamDictionary* param);
    virtual void LevelStart(const std::string& levelName);
    virtual void LevelEnd(const std::string& levelName, std::int64_t time, bool success);
    virtual void OnProcessStartAction(const std::string& p1, const std::string& p2,
                                      const std::string& p3, float score);
    virtual void OnProcessCompleteAction(const std::string& p1, const std::string& p2,
                                         const std::string& p3, float score);
    virtual void OnProcessFailAction(const std::string& p1, const std::string& p2,
                                     const std::string& p3, float score);

    int m_NewPlayerStepMaX = 10;
    std::string m_NewPlayerStepStr;
    int m_NewPlayerStepIndex = 1;
    std::map<std::string, std::string> userSetDic;
    std::map<std::string, std::string> userSetOnceDic;
    std::map<std::string, std::string> userAddDic;
    std::map<std::string, std::string> userPublicDic;

protected:
    // The platform component, or null before the game entry has one.
    static PlatformComponentBase* Platform();
};

}  // namespace game
