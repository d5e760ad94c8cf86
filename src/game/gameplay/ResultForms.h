#pragma once
// The forms that end or interrupt a stage (success, failure, quit, replay and their
// follow-up dialogs) and what they share: registration with the form manager, the click
// sound, statistics and the ad requests that always come back exactly once.

#include <functional>
#include <string>

#include "game/platform/AdsType.h"
#include "game/platform/CallBackStatus.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class ResultForms {
public:
    // Sound table rows used by the dialogs.
    static constexpr int SoundClick = 20;
    static constexpr int SoundSuccess = 6;
    static constexpr int SoundFail = 7;
    static constexpr int SoundCollect = 8;
    // The longest an ad may stay unanswered before it counts as failed.
    static constexpr double InterstitialTimeout = 35.0;
    static constexpr double RewardedTimeout = 120.0;
    // The delay before a result form's buttons appear.
    static constexpr float ButtonsDelay = 0.5f;

    // Registers every form of this group and the AniButton component; safe to call again.
    static void Register();

    // True for the statuses that end an ad request; the others report progress.
    static bool IsFinalStatus(CallBackStatus status);
    // Requests an ad and calls `done` once: true when it was shown or rewarded, false for
    // any other final answer and when no answer came within `timeoutSeconds` (real time).
    static void RequestAd(AdsType type, const std::string& placement,
                          std::function<void(bool)> done, double timeoutSeconds);
    // An interstitial whose success only counts event 115; the caller never waits for it.
    static void RequestRestartInterstitial();
    static bool CheckConfigAd(AdsType type, const std::string& placement);

    static void PlayClick();
    static void PlaySound(int soundId);
    static void Vibrate(int time);
    static void OnEvent(int id);
    static void SetParam(const std::string& key, const std::string& value);
    static void SetVersionParam();
    // "Level" = stage, "Event" = event, version parameter, event 191.
    static void ReportLevelEvent(int stage, const std::string& event);
    static void ProcessFail(const std::string& name, const std::string& id,
                            const std::string& reason);

    // The localized text of a key ("{0} {1}" with the stage number for "LevelKey").
    static std::string Text(const std::string& key);
    static std::string LevelTitle(int number);
    static void SetText(engine::Text* text, const std::string& value);
    static void SetActive(engine::Node* node, bool active);
    // Shows a picture sprite ("Atlas/sprite") on an image, keeping the image's size.
    static void ShowPicture(engine::Image* image, const std::string& reference);
};

}  // namespace game
