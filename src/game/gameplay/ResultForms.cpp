/*
 * Gives the stage dialogs one place for ads, statistics, sounds and small null-tolerant UI
 * helpers. Ads, vibration and statistics go out through the current GameServiceLinks, while
 * sounds, texts and pictures go to their own services. An ad request has two possible ends, the
 * service's final status and a timeout, and both meet in one shared record that lets the first one
 * through. The class keeps no state of its own between calls.
 */
#include "game/gameplay/ResultForms.h"

#include <memory>

#include "engine/App.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/TimerManager.h"
#include "framework/LocalizationComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/gameplay/DailySuccessForm.h"
#include "game/gameplay/FailForm.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/gameplay/IntIncentiveForm.h"
#include "game/gameplay/LevelEvaluateForm.h"
#include "game/gameplay/LoseForm.h"
#include "game/gameplay/QuitForm.h"
#include "game/gameplay/RepeatPlayForm.h"
#include "game/gameplay/RepeatPlayNoScoreForm.h"
#include "game/gameplay/StageSuccessForm.h"
#include "game/gameplay/ThemeFinForm.h"
#include "game/gameplay/TipsForm.h"
#include "game/player/StatisticsEvent.h"
#include "game/ui/AniButton.h"
#include "game/ui/SoundExtension.h"
#include "game/ui/UIUtils.h"

namespace game {

namespace {

// Asked for on each use instead of being stored, so the helpers follow whichever links are
// current.
GameServiceLinks& Links() {
    return GameServiceLinks::Current();
}

}  // namespace

// AniButton is a component, not a form. A new dialog of this group needs its own line here.
void ResultForms::Register() {
    AniButton::Register();
    StageSuccessForm::Register();
    FailForm::Register();
    LoseForm::Register();
    QuitForm::Register();
    IntIncentiveForm::Register();
    LevelEvaluateForm::Register();
    RepeatPlayForm::Register();
    RepeatPlayNoScoreForm::Register();
    TipsForm::Register();
    ThemeFinForm::Register();
    DailySuccessForm::Register();
}

bool ResultForms::IsFinalStatus(CallBackStatus status) {
    switch (status) {
        case CallBackStatus::CALL_START:
        case CallBackStatus::CALL_UPDATE:
        case CallBackStatus::CALL_AD_SHOW:
        case CallBackStatus::CALL_AD_CLICK:
        case CallBackStatus::CALL_AD_LOADED:
        case CallBackStatus::CALL_REQUEST_SHOW:
        case CallBackStatus::CALL_Revenue:
        case CallBackStatus::CALL_AD_IMPRESSION:
            return false;
        // A status not listed above ends the request, and RequestAd counts it as a failure unless
        // it is CALL_SUCCESS. A new progress status must therefore be added to the list, or it
        // would cut the ad short.
        default:
            return true;
    }
}

// `done` may run inside this call or later, so whatever it captures must outlive the wait or be
// checked when it runs.
void ResultForms::RequestAd(AdsType type, const std::string& placement,
                            std::function<void(bool)> done, double timeoutSeconds) {
    // Shared by the timer and the ad callback, which keep it alive after RequestAd has returned.
    struct Pending {
        bool settled = false;
        std::function<void(bool)> done;
        engine::TimerHandle timer;
        void Settle(bool success) {
            if (settled) return;
            // Set before `done` runs, so a second answer, or one raised from within `done`, is
            // ignored.
            settled = true;
            timer.Cancel();
            if (done) done(success);
        }
    };
    auto pending = std::make_shared<Pending>();
    pending->done = std::move(done);
    // The link is called directly below, so an empty one has to be caught here; the caller still
    // gets its answer.
    if (!Links().ShowAdToConfig) {
        engine::Log::Warning("ResultForms: no ad service, " + placement + " counts as not shown");
        pending->Settle(false);
        return;
    }
    // Armed before the ad is requested, so an answer given during the request finds the timer and
    // cancels it. Without a running app there is no timeout and only the ad service can settle the
    // request.
    if (engine::App* app = engine::App::Current()) {
        pending->timer = app->Timers().Once(
            timeoutSeconds,
            [pending, placement] {
                if (pending->settled) return;
                engine::Log::Warning("ResultForms: ad " + placement +
                                     " unanswered, counted as failed");
                pending->Settle(false);
            },
            engine::TimerManager::Clock::Real);
    }
    // May be called many times for one ad: CALL_START and CALL_AD_SHOW pass without effect,
    // CALL_SUCCESS settles with true, and anything after that is ignored.
    Links().ShowAdToConfig(type, placement, [pending](CallBackStatus status) {
        if (!IsFinalStatus(status)) return;
        pending->Settle(status == CallBackStatus::CALL_SUCCESS);
    });
}

// A failure or timeout is dropped silently, since the restart does not depend on the ad.
void ResultForms::RequestRestartInterstitial() {
    RequestAd(
        AdsType::AT_Interstitial, Constant::AD::cp_004,
        [](bool success) {
            if (success) OnEvent(StatisticsEvent::ResultRestartIntSuccess);
        },
        InterstitialTimeout);
}

bool ResultForms::CheckConfigAd(AdsType type, const std::string& placement) {
    return GameServiceLinks::Call(Links().CheckConfigAd, "CheckConfigAd", false, type, placement);
}

void ResultForms::PlayClick() {
    PlaySound(SoundClick);
}

// Goes straight to SoundExtension and not through the service links, unlike Vibrate and OnEvent.
void ResultForms::PlaySound(int soundId) {
    SoundExtension::PlaySoundById(soundId, false, SoundExtension::SoundGroupName);
}

void ResultForms::Vibrate(int time) {
    GameServiceLinks::Call(Links().Vibrate, "Vibrate", time);
}

void ResultForms::OnEvent(int id) {
    GameServiceLinks::Call(Links().OnEvent, "OnEvent", id);
}

void ResultForms::SetParam(const std::string& key, const std::string& value) {
    GameServiceLinks::Call(Links().SetParam, "SetParam", key, value);
}

void ResultForms::SetVersionParam() {
    GameServiceLinks::Call(Links().SetVersionParam, "SetVersionParam");
}

// OnEvent carries only an id, so the level, event name and version have to be set as parameters
// before it is sent.
void ResultForms::ReportLevelEvent(int stage, const std::string& event) {
    SetParam("Level", std::to_string(stage));
    SetParam("Event", event);
    SetVersionParam();
    OnEvent(StatisticsEvent::LevelEvent);
}

void ResultForms::ProcessFail(const std::string& name, const std::string& id,
                              const std::string& reason) {
    GameServiceLinks::Call(Links().OnProcessFailAction, "OnProcessFailAction", name, id, reason, 0);
}

std::string ResultForms::Text(const std::string& key) {
    return GameEntry::Localization().GetString(key);
}

// The number follows the localized word after a space in every language; if the word is "Level",
// 12 gives "Level 12".
std::string ResultForms::LevelTitle(int number) {
    return Text("LevelKey") + " " + std::to_string(number);
}

// This and the next two helpers accept null, so a form can pass a field its layout does not have.
void ResultForms::SetText(engine::Text* text, const std::string& value) {
    if (text != nullptr) text->SetText(value);
}

void ResultForms::SetActive(engine::Node* node, bool active) {
    if (node != nullptr) node->SetActive(active);
}

void ResultForms::ShowPicture(engine::Image* image, const std::string& reference) {
    if (image == nullptr) return;
    UIUtils::ReplaceImageAtlasInModules(image, reference, false);
}

}  // namespace game
