#pragma once
// The calls the stage and player services make into the rest of the game: forms, ads and
// the other native services, sounds, statistics, picture downloads and the offline-start
// prompt. Each is one function slot, so the services hold the rules and nothing else, and
// tests watch exactly what a rule asks for.
//
// InstallDefaults() points the slots at the game's facades that the services reach
// directly (forms, the waiting overlay). The owners of the platform component, the
// statistics service, the sound facade and the resource update queue fill their slots when
// they start; a slot still empty is skipped with a debug line, never called.

#include <any>
#include <cstdint>
#include <functional>
#include <string>

#include "game/platform/AdsType.h"
#include "game/platform/CallBackStatus.h"
#include "game/ui/UIFormId.h"

namespace game {

struct GameServiceLinks {
    // Completion of a resource group update: status, downloaded and total length, group.
    using DownloadCallback =
        std::function<void(CallBackStatus, std::int64_t, std::int64_t, const std::string&)>;

    // A one-button confirmation dialog (title, message, button: localization keys).
    struct Prompt {
        std::string titleKey;
        std::string messageKey;
        std::string buttonKey;
        // Seconds between the press and the action.
        float actionDelay = 0.0f;
        std::function<void()> onConfirm;
    };

    // Forms.
    std::function<void(UIFormId, std::any)> OpenUIForm;
    // Closes the form when it is open.
    std::function<void(UIFormId)> CloseUIForm;
    std::function<bool(UIFormId)> HasUIForm;
    std::function<bool(UIFormId)> IsLoadingUIForm;
    std::function<void(bool)> ShowWaiting;
    // The message form (10021): title, message and button localization keys.
    std::function<void(const std::string&, const std::string&, const std::string&)> ShowMessage;
    std::function<void(const Prompt&)> ShowPrompt;

    // Platform component.
    std::function<void(AdsType, const std::string&, std::function<void(CallBackStatus)>)>
        ShowAdToConfig;
    std::function<bool(AdsType, const std::string&)> CheckConfigAd;
    // False when there is no network (the platform then shows the network-error form).
    std::function<bool()> HasNetwork;
    std::function<void(int)> Vibrate;
    // Turns the ad-blocking status on and closes the banner.
    std::function<void()> SetAdBlocking;
    std::function<void()> RestartGameframe;

    // Sound effects by row of the sound table, group "Sound".
    std::function<void(int)> PlaySound;

    // Statistics.
    std::function<void(int)> OnEvent;
    std::function<void(const std::string&, const std::string&)> SetParam;
    std::function<void()> SetVersionParam;
    std::function<void(const std::string&)> OnCurThemeEvent;
    std::function<void(const std::string&, const std::string&, const std::string&, int)>
        OnProcessStartAction;
    std::function<void(const std::string&, const std::string&, const std::string&, int)>
        OnProcessFailAction;

    // Queues a resource group update with the given priority.
    std::function<void(const std::string&, DownloadCallback, int)> TryUpdateResources;

    // The slots every service uses.
    static GameServiceLinks& Current();
    // Points the form and overlay slots at the game's facades.
    static void InstallDefaults();
    // Empties every slot (tests).
    static void Clear();

    // Calls a slot when it is filled; an empty slot is skipped with a debug line.
    template <typename R, typename... Params, typename... Args>
    static R Call(const std::function<R(Params...)>& slot, const char* name, R fallback,
                  Args&&... args) {
        if (!slot) {
            Skipped(name);
            return fallback;
        }
        return slot(std::forward<Args>(args)...);
    }
    template <typename... Params, typename... Args>
    static void Call(const std::function<void(Params...)>& slot, const char* name, Args&&... args) {
        if (!slot) {
            Skipped(name);
            return;
        }
        slot(std::forward<Args>(args)...);
    }

private:
    static void Skipped(const char* name);
};

}  // namespace game
