#pragma once
// Posted when a form was made and opened; the form is valid while it stays open.

#include <any>

#include "framework/GameEventArgs.h"
#include "framework/ReferencePool.h"

namespace framework {

class UIForm;

class OpenUIFormSuccessEventArgs final : public GameEventArgs {
public:
    static constexpr int EventId = MakeEventId("framework.OpenUIFormSuccess");
    int Id() const override { return EventId; }

    UIForm* Form = nullptr;
    int SerialId = 0;
    float Duration = 0.0f;  // seconds from the open request
    std::any UserData;

    static OpenUIFormSuccessEventArgs* Create(UIForm* form, int serialId, float duration,
                                              std::any userData) {
        auto* e = ReferencePool::Acquire<OpenUIFormSuccessEventArgs>();
        e->Form = form;
        e->SerialId = serialId;
        e->Duration = duration;
        e->UserData = std::move(userData);
        return e;
    }
    void Clear() override {
        Form = nullptr;
        SerialId = 0;
        Duration = 0.0f;
        UserData.reset();
    }
};

}  // namespace framework
