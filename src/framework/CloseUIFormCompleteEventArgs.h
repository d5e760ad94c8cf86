/*
 * Carries the details of a closed form to event listeners. Instances are taken from the reference
 * pool and filled by the factory method, and the reset method empties them again, so one object
 * can serve several events.
 */
#pragma once
// Posted after a form was closed.

#include <any>
#include <string>

#include "framework/GameEventArgs.h"
#include "framework/ReferencePool.h"

namespace framework {

class CloseUIFormCompleteEventArgs final : public GameEventArgs {
public:
    static constexpr int EventId = MakeEventId("framework.CloseUIFormComplete");
    int Id() const override { return EventId; }

    int SerialId = 0;
    std::string UIFormAssetName;
    std::string UIGroupName;
    std::any UserData;

    static CloseUIFormCompleteEventArgs* Create(int serialId, std::string assetName,
                                                std::string groupName, std::any userData) {
        // Every payload field is assigned below, so no earlier value shows through.
        auto* e = ReferencePool::Acquire<CloseUIFormCompleteEventArgs>();
        e->SerialId = serialId;
        e->UIFormAssetName = std::move(assetName);
        e->UIGroupName = std::move(groupName);
        e->UserData = std::move(userData);
        return e;
    }
    void Clear() override {
        SerialId = 0;
        UIFormAssetName.clear();
        UIGroupName.clear();
        // Drops whatever the caller's object was holding.
        UserData.reset();
    }
};

}  // namespace framework
