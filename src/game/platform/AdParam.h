#pragma once
// An ad request by placement, sent to the native service as compact JSON. Pooled: taken
// with CreateParam() (cleared) and given back when the returned handle goes out of scope
// after the native call, so steady ad traffic makes no new request objects.

#include <string>

#include "framework/IReference.h"
#include "framework/ReferencePool.h"
#include "game/data/QKModelBase.h"

namespace game {

class AdParam : public QKModelBase, public framework::IReference {
public:
    using Handle = framework::ReferencePool::Pooled<AdParam>;

    static Handle CreateParam() { return framework::ReferencePool::AcquirePooled<AdParam>(); }

    std::string mCpPlaceId;
    int mType = 0;
    int mPosX = 0;
    int mPosY = 0;
    int mValue = 0;
    int mHeight = 0;
    int mWidth = 0;
    int mGameCount = 0;
    int mRoundCount = 0;
    int mStage = 0;

    void Clear() override { *this = AdParam(); }
    // Exactly the request fields, in this order (the row id and error code are not sent).
    std::string ToJson() const;

protected:
    void ParseColumns(ColumnReader&) override {}
};

}  // namespace game
