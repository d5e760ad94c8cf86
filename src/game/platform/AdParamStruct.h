#pragma once
// The values of an ad request as a plain value, for callers that keep one around; the
// platform component copies it into a pooled AdParam.

#include <string>

namespace game {

struct AdParamStruct {
    std::string mCpPlaceId;
    int mType = 0;
    int mPosX = 0;
    int mPosY = 0;
    int mValue = 0;
    int mGameCount = 0;
    int mRoundCount = 0;
    int mStage = 0;
    int mHeight = 0;
    int mWidth = 0;
};

}  // namespace game
