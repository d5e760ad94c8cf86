#pragma once
// Posted when a data table asset could not be read or did not parse; the table keeps the
// rows it had before the read.

#include <any>
#include <string>

#include "framework/GameEventArgs.h"
#include "framework/ReferencePool.h"

namespace framework {

class LoadDataTableFailureEventArgs final : public GameEventArgs {
public:
    static constexpr int EventId = MakeEventId("framework.LoadDataTableFailure");
    int Id() const override { return EventId; }

    std::string DataTableAssetName;
    std::string ErrorMessage;
    std::any UserData;

    static LoadDataTableFailureEventArgs* Create(std::string assetName, std::string errorMessage,
                                                 std::any userData) {
        auto* e = ReferencePool::Acquire<LoadDataTableFailureEventArgs>();
        e->DataTableAssetName = std::move(assetName);
        e->ErrorMessage = std::move(errorMessage);
        e->UserData = std::move(userData);
        return e;
    }
    void Clear() override {
        DataTableAssetName.clear();
        ErrorMessage.clear();
        UserData.reset();
    }
};

}  // namespace framework
