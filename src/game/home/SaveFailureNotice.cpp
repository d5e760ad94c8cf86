/*
 * Holds at most one notice text, in s_Pending, and tries to put it into a message dialog. While
 * CanShow refuses, a timer runs ShowWhenPossible again, until the dialog opens and the text is
 * cleared. An empty s_Pending means that nothing waits; s_Waiting means that a timer is already
 * set, so repeated failures share one.
 */
#include "game/home/SaveFailureNotice.h"

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/TimerManager.h"
#include "framework/ProcedureManager.h"
#include "framework/SettingComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/Procedures.h"
#include "game/home/DialogForms.h"
#include "game/home/MessageData.h"
#include "game/resources/LoadingForm.h"
#include "game/resources/LoadingLayer.h"
#include "game/ui/UIExtension.h"

namespace game {
namespace {

// How often a waiting notice looks again whether the screen can show it.
constexpr double kRetrySeconds = 0.25;

}  // namespace

void SaveFailureNotice::Install(framework::SettingComponent& settings) {
    s_Pending.clear();
    s_Waiting = false;
    settings.SetSaveFailureHandler([](const std::string& reason) {
        // A newer failure replaces a text that still waits, so the dialog shows the latest reason.
        s_Pending = Message(reason);
        ShowWhenPossible();
    });
}

std::string SaveFailureNotice::Message(const std::string& reason) {
    // The log has the full reason with its paths; the player gets the system's own word
    // for it (the reason's last part, "Read-only file system").
    const std::size_t colon = reason.rfind(": ");
    // The 2 skips the separator itself: "open: Read-only file system" gives "Read-only file
    // system". A reason without a separator is used whole.
    const std::string cause = colon == std::string::npos ? reason : reason.substr(colon + 2);
    return MessagePrefix + std::string("the game's data folder cannot be written (") + cause + ").";
}

bool SaveFailureNotice::CanShow() {
    if (!GameEntry::HasCore()) return false;
    const bool inMain =
        dynamic_cast<ProcedureMain*>(GameEntry::Procedure().CurrentProcedure()) != nullptr;
    if (!inMain) return false;
    const LoadingLayer* loading = LoadingForm::Current();
    return loading == nullptr || !loading->GetNode().ActiveInHierarchy();
}

void SaveFailureNotice::ShowWhenPossible() {
    if (s_Pending.empty()) return;
    if (CanShow()) {
        UIExtension::OpenUIForm(
            UIFormId::MessageForm,
            MessageData{DialogForms::Text("TipsKey"), s_Pending, DialogForms::Text("OkKey"), {}});
        s_Pending.clear();
        return;
    }
    engine::App* app = engine::App::Current();
    if (app == nullptr || s_Waiting) return;
    s_Waiting = true;
    app->Timers().Once(
        kRetrySeconds,
        [] {
            // Cleared first, or the call below would return early and the retries would end.
            s_Waiting = false;
            ShowWhenPossible();
        },
        engine::TimerManager::Clock::Real);
}

}  // namespace game
