#pragma once
// Posted when a data table asset was read into its table.

#include <any>
#include <string>

#include "framework/GameEventArgs.h"
#include "framework/ReferencePool.h"

namespace framework {

class LoadDataTableSuccessEventArgs final : public GameEventArgs {
public:
    static constexpr int EventId = MakeEventId("framework.LoadDataTableSuccess");
    int Id() const override { return EventId; }

    std::string DataTableAssetName;
    float Duration = 0.0f;  // seconds from the request to the parsed table
    std::any UserData;

    static LoadDataTableSuccessEventArgs* Create(std::string assetName, float duration,
                                                 std::any userData) {
        auto* e = ReferencePool::Acquire<LoadDataTableSuccessEventArgs>();
        e->DataTableAssetName = std::move(assetName);
        e->Duration = duration;
        e->UserData = std::move(userData);
        return e;
    }
    void Clear() override {
        DataTableAssetName.clear();
        Duration = 0.0f;
        UserData.reset();
    }
};

}  // namespace framework
