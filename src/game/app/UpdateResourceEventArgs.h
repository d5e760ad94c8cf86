#pragma once
// The typed loading event: what the launch chain is doing (version check, resource update,
// preload) and when the first screen has finished loading. All records share one channel;
// the loading layer is its listener.

#include <any>
#include <string>

#include "framework/GameEventArgs.h"

namespace game {

enum class UpdateResourceEventType {
    UpdateBuildInfo = 0,
    UpdateResourceFile = 1,
    CheckResourceFile = 2,
    UpdateResource = 3,
    LoadResource = 4,
    CloseForm = 5,
    ShowVideo = 6,
    BackLogin = 7,
    LoadResourceFinish = 8,
    CloseLoading = 9,
};

std::string ToString(UpdateResourceEventType type);

class UpdateResourceEventArgs final : public framework::GameEventArgs {
public:
    static constexpr int EventId = MakeEventId("game.UpdateResourceEventArgs");
    int Id() const override { return EventId; }
    // The payload goes with the record so that a pooled record never keeps a callback alive.
    void Clear() override { UserData.reset(); }

    // A pooled record of the kind and payload (for LoadResourceFinish: an optional
    // std::function<void()> run when the loading screen has gone).
    static UpdateResourceEventArgs* Create(UpdateResourceEventType eventType,
                                           std::any userData = {});
    // Posts a record on the event system (delivered on its next update).
    static void Post(const void* sender, UpdateResourceEventType eventType, std::any userData = {});

    std::any UserData;
    UpdateResourceEventType EventType = UpdateResourceEventType::UpdateBuildInfo;
};

}  // namespace game
