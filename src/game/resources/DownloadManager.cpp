/*
 * Unlocks pictures, loads them for the screenshot form and writes the rendered canvas to the
 * gallery. TryDownloadPicture goes straight to the load when the watch-ad list or the free range
 * allows it, and otherwise through the rewarded video; both ways end in GetTargetAtlas, which
 * opens the form but writes no file. The file comes from a separate call, CaptureScreenShot or
 * CaptureNow. Desktop saves run on worker threads whose futures wait in m_Saves, and m_Saved
 * counts them only when CollectSaves runs, at the next capture or in WaitForSaves.
 */
#include "game/resources/DownloadManager.h"

#include <algorithm>
#include <chrono>

#include "engine/App.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/PixelBuffer.h"
#include "engine/RectTransform.h"
#include "engine/Screenshot.h"
#include "engine/SpriteAtlas.h"
#include "engine/TimerManager.h"
#include "framework/AtlasAsset.h"
#include "framework/ResourceComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/QKDebug.h"
#include "game/data/AssetUtility.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/gameplay/ResultForms.h"
#include "game/home/ScreenshotData.h"
#include "game/platform/PlatformComponentBase.h"
#include "game/platform/PlatformInterface.h"
#include "game/player/PlayerService.h"
#include "game/player/StatisticsEvent.h"
#include "game/player/StatisticsService.h"
#include "game/resources/GallerySaver.h"
#include "game/ui/UIExtension.h"
#include "game/util/QKTimeUtils.h"

namespace game {

// The object is never deleted, so the `this` held by video, timer and load callbacks stays valid.
// It also means that no destructor waits for m_Saves; only WaitForSaves does.
DownloadManager& DownloadManager::Instance() {
    static DownloadManager* const instance = new DownloadManager();
    // On first use of each record: a restart reads the record again, and it must have the
    // list too.
    instance->InitWatchAdData();
    return *instance;
}

void DownloadManager::InitWatchAdData() {
    auto& player = PlayerService::Instance();
    // Only a missing list is created. An existing one, even if empty, is kept, so the repeated
    // calls from Instance cost one test and no save.
    if (player.Data.WatchAdData) return;
    // Stored at once, so the record read again (a restart, the next start) has it too.
    player.Data.WatchAdData.emplace();
    player.Save();
}

// The prefix already ends in an underscore, so the doubled one belongs to the key. Keys are kept
// in the player record: another format would no longer match the entries stored there, and those
// pictures would ask for a video again.
std::string DownloadManager::StageKey(int id) {
    return std::string(stage) + "_" + std::to_string(id);
}

std::string DownloadManager::ThemeKey(int tid, int id) {
    return std::string(theme) + std::to_string(tid) + "_" + std::to_string(id);
}

bool DownloadManager::HaveWatchAd(int id) const {
    // Stage 5 still passes without a look at the list; stage 6 is the first that needs its key
    // there. Ids of zero or below pass as well.
    return id <= freeDownloadLevel || HaveWatchAd(StageKey(id));
}

bool DownloadManager::HaveWatchAd(int tid, int id) const {
    return HaveWatchAd(ThemeKey(tid, id));
}

bool DownloadManager::HaveWatchAd(const std::string& levelName) const {
    const auto& list = PlayerService::Instance().Data.WatchAdData;
    // A record without a list counts as nothing watched.
    return list && std::find(list->begin(), list->end(), levelName) != list->end();
}

void DownloadManager::SetHaveWatchAd(const std::string& levelName) {
    auto& data = PlayerService::Instance().Data;
    // A record read again may have no list, and push_back needs one. A key already present returns
    // below without another save, so the list holds no duplicates from here.
    if (!data.WatchAdData) data.WatchAdData.emplace();
    if (HaveWatchAd(levelName)) return;
    data.WatchAdData->push_back(levelName);
    PlayerService::Instance().Save();
}

namespace {

// Asks for the rewarded video that unlocks saving a picture; `granted` runs once it was
// watched, otherwise the player is told the video is not ready and nothing is saved.
void RequestDownloadAd(std::function<void()> granted) {
    // Counted for each request, before the outcome is known; the success event below follows only
    // a watched video.
    StatisticsService::Instance().OnEvent(StatisticsEvent::PictureSaveAdClick);
    ResultForms::RequestAd(
        AdsType::AT_RewardVideo, Constant::AD::sp_003,
        [granted = std::move(granted)](bool watched) {
            if (!watched) {
                GameServiceLinks::Call(GameServiceLinks::Current().ShowMessage, "ShowMessage",
                                       std::string("TipsKey"),
                                       std::string(Constant::AD::AD_Loading), std::string("OkKey"));
                return;
            }
            StatisticsService::Instance().OnEvent(StatisticsEvent::PictureSaveAdSuccess);
            granted();
        },
        ResultForms::RewardedTimeout);
}

}  // namespace

void DownloadManager::TryDownloadPicture(int id, std::function<void()> success) {
    if (HaveWatchAd(id)) {
        DownloadStagePicture(id);
        return;
    }
    // The key is stored whatever becomes of the load, so a picture that fails to load does not
    // cost the player a second video. `success` runs first, before the load is requested, and may
    // be empty.
    RequestDownloadAd([this, id, success = std::move(success)] {
        if (success) success();
        DownloadStagePicture(id);
        SetHaveWatchAd(StageKey(id));
    });
}

void DownloadManager::TryDownloadPicture(int tid, int id, std::function<void()> success) {
    if (HaveWatchAd(tid, id)) {
        DownloadThemePicture(tid, id);
        return;
    }
    RequestDownloadAd([this, tid, id, success = std::move(success)] {
        if (success) success();
        DownloadThemePicture(tid, id);
        SetHaveWatchAd(ThemeKey(tid, id));
    });
}

void DownloadManager::DownloadStagePicture(int id) {
    const std::string atlas = GameService::GetStageAtlasName(id);
    GetTargetAtlas(GameService::GetStageBgName(id), AssetUtility::GetAtlasAsset(atlas, "Modules"),
                   {}, {});
    // The event reports that the download was requested, not that a picture was loaded or saved.
    // Its parameters have to be set before OnEvent.
    StatisticsService& statistics = StatisticsService::Instance();
    statistics.SetParam("Level", std::to_string(id));
    statistics.SetParam("Event", "Download");
    statistics.SetVersionParam();
    statistics.OnEvent(StatisticsEvent::LevelEvent);
}

void DownloadManager::DownloadThemePicture(int tid, int id) {
    const std::string atlas = GameService::GetThemeAtlasName(tid, id);
    GetTargetAtlas(GameService::GetThemeBGName(tid, id),
                   AssetUtility::GetAtlasAsset(atlas, "Modules"), {}, {});
    StatisticsService::Instance().OnCurThemeEvent("Download");
}

void DownloadManager::GetTargetAtlas(const std::string& spriteName, const std::string& atlasPath,
                                     std::function<void()> successCallback,
                                     std::function<void()> failCallback) {
    if (!GameEntry::HasCore()) return;
    framework::LoadAssetCallbacks callbacks;
    callbacks.success = [spriteName, successCallback](const std::string& assetName,
                                                      std::shared_ptr<framework::Asset> asset,
                                                      float, const std::any&) {
        // No asset, an asset of another type and an asset without an atlas all end as a null
        // sprite, so the single test below covers them.
        const auto* atlas = asset ? asset->As<framework::AtlasAsset>() : nullptr;
        std::shared_ptr<engine::Sprite> sprite =
            atlas != nullptr && atlas->Atlas() ? atlas->Atlas()->GetSprite(spriteName) : nullptr;
        // The sprite keeps its page alive; the asset's reference goes back at once.
        if (asset) GameEntry::Resource().UnloadAsset(asset);
        if (sprite == nullptr) {
            QKDebug::LogWarning(assetName + " has no picture '" + spriteName + "' to save");
            return;
        }
        // The name is fixed when the load finishes: the game name followed by fourteen digits,
        // year down to second, of the net time.
        const std::string name =
            std::string(GameName) + QKTimeUtils::CurrentNetTime().Format("yyyyMMddHHmmss");
        UIExtension::OpenUIForm(UIFormId::ScreenshotForm, ScreenshotData{sprite, name});
        if (successCallback) successCallback();
    };
    callbacks.failure = [failCallback](const std::string& assetName, framework::LoadResourceStatus,
                                       const std::string& errorMessage, const std::any&) {
        if (failCallback) failCallback();
        QKDebug::LogWarning("The picture " + assetName +
                            " could not be loaded for saving: " + errorMessage);
    };
    GameEntry::Resource().LoadAsset(atlasPath, framework::AssetType::Any, 0, std::move(callbacks));
}

void DownloadManager::CaptureScreenShot(const std::string& name) {
    engine::App* app = engine::App::Current();
    if (app == nullptr) {
        // Without a running app there is no timer to defer to, so the canvas renders inside this
        // call. Both ways drop the result of CaptureNow; a failure to render shows only in the
        // log.
        CaptureNow(name);
        return;
    }
    // The canvas has its picture once this frame's layout has run.
    app->Timers().Once(
        0.0, [this, name] { CaptureNow(name); }, engine::TimerManager::Clock::Real);
}

bool DownloadManager::CaptureNow(const std::string& name) {
    // Clears out finished saves on each capture, so m_Saves does not keep growing through a long
    // session.
    CollectSaves();
    engine::Node* root = GameEntry::ScreenshotRoot();
    engine::Node* image = root != nullptr ? root->Find("Image") : nullptr;
    if (image == nullptr) {
        QKDebug::LogWarning("Gallery: there is no screenshot canvas to render '" + name + "'");
        return false;
    }
    const engine::Vec2 size = image->Transform().SizeDelta();
    // The cast cuts fractions: a width of 750.9 renders 750 pixels wide.
    const int width = static_cast<int>(size.x);
    const int height = static_cast<int>(size.y);
    // The canvas stays hidden on screen; it is switched on only while it renders.
    const bool wasActive = root->ActiveSelf();
    root->SetActive(true);
    engine::PixelBuffer pixels = engine::Screenshot::RenderNode(*image, width, height);
    // Restores the earlier state instead of plainly hiding the canvas, and does so before the
    // empty check, so the early return leaves it as it was.
    root->SetActive(wasActive);
    if (pixels.Empty()) {
        QKDebug::LogWarning("Gallery: the picture '" + name + "' rendered empty");
        return false;
    }
    const bool native = GameEntry::HasPlatform() && GameEntry::Platform().Bridge().IsNative();
    if (native) {
        // The native bridge is called from the main thread.
        if (GallerySaver::SaveImage(pixels, AlbumName, name)) ++m_Saved;
        // True says that the picture was rendered and handed over. A save that fails only leaves
        // m_Saved unchanged.
        return true;
    }
    // Encoding and writing the PNG never holds up a frame.
    m_Saves.push_back(std::async(std::launch::async, [pixels = std::move(pixels), name] {
        // Runs on the worker with its own pixels and name and touches no member of the manager, so
        // m_Saves and m_Saved need no lock.
        return GallerySaver::SaveImage(pixels, AlbumName, name);
    }));
    return true;
}

void DownloadManager::CollectSaves() {
    std::erase_if(m_Saves, [this](std::future<bool>& save) {
        // A wait of zero seconds only polls, so a save still being written stays in the list
        // without blocking the caller. A ready future is read once, as get() allows, and then
        // erased.
        if (save.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        if (save.get()) ++m_Saved;
        return true;
    });
}

void DownloadManager::WaitForSaves() {
    // Blocks until each save is done; CollectSaves then finds all of them ready and empties the
    // list.
    for (auto& save : m_Saves) save.wait();
    CollectSaves();
}

}  // namespace game
