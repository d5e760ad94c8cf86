#pragma once
// Posted when a form could not be opened: its template is missing or broken, it names no
// known logic class, or its group does not exist.

#include <any>
#include <string>

#include "framework/GameEventArgs.h"
#include "framework/ReferencePool.h"

namespace framework {

class OpenUIFormFailureEventArgs final : public GameEventArgs {
public:
    static constexpr int EventId = MakeEventId("framework.OpenUIFormFailure");
    int Id() const override { return EventId; }

    int SerialId = 0;
    std::string UIFormAssetName;
    std::string UIGroupName;
    bool PauseCoveredUIForm = false;
    std::string ErrorMessage;
    std::any UserData;

    static OpenUIFormFailureEventArgs* Create(int serialId, std::string assetName,
                                              std::string groupName, bool pauseCovered,
                                              std::string error, std::any userData) {
        auto* e = ReferencePool::Acquire<OpenUIFormFailureEventArgs>();
        e->SerialId = serialId;
        e->UIFormAssetName = std::move(assetName);
        e->UIGroupName = std::move(groupName);
        e->PauseCoveredUIForm = pauseCovered;
        e->ErrorMessage = std::move(error);
        e->UserData = std::move(userData);
        return e;
    }
    void Clear() override {
        SerialId = 0;
        UIFormAssetName.clear();
        UIGroupName.clear();
        PauseCoveredUIForm = false;
        ErrorMessage.clear();
        UserData.reset();
    }
};

}  // namespace framework
