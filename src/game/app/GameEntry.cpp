/*
 * Hands out the game's own components through checked accessors and handles the application's
 * pause and quit. Both handlers run their listeners before the settings are saved, so values a
 * listener stores are in the store by then.
 */
#include "game/app/GameEntry.h"

#include <cstdio>
#include <cstdlib>

#include "engine/App.h"
#include "engine/Log.h"
#include "framework/SettingComponent.h"
#include "game/data/QKDictionaryData.h"
#include "game/util/QKTimeUtils.h"

namespace game {
namespace {

template <typename T>
T& Require(T* slot, const char* name) {
    if (slot == nullptr) {
        std::fprintf(stderr, "GameEntry.%s is used before the launch scene filled it\n", name);
        std::abort();
    }
    return *slot;
}

}  // namespace

PlatformComponent& GameEntry::GamePlatform() { return Require(s_GamePlatform, "Platform"); }
BuiltinDataComponent& GameEntry::BuiltinData() { return Require(s_BuiltinData, "BuiltinData"); }
BuiltinDataComponentGame& GameEntry::BuiltinDataGame() { return Require(s_BuiltinDataGame, "BuiltinDataGame"); }

void GameEntry::OnApplicationPause(bool paused) {
    if (engine::App* app = engine::App::Current()) app->SetAudioPaused(paused);
    // Runs for pause and resume alike; listeners tell them apart by the flag.
    if (!s_OnPauseAction.Empty()) s_OnPauseAction.Invoke(paused);
    // A game sent to the background may be killed without notice: flush the store now.
    if (paused && HasCore()) Setting().Save();
}

void GameEntry::OnApplicationQuit() {
    // Listeners run even without a core, since the check comes after them.
    if (!s_OnQuitAction.Empty()) s_OnQuitAction.Invoke();
    if (!HasCore()) {
        engine::Log::Error("QKDictionaryData.Instance is null");
        return;
    }
    // The quit time is set before Save(), not after it.
    QKDictionaryData::Instance().SetValue("OffLineData", QKTimeUtils::CurrentTime(true));
    Setting().Save();
}

}  // namespace game
