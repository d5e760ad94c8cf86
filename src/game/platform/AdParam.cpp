/*
 * Turns an ad request's fields into JSON text.
 */
#include "game/platform/AdParam.h"

#include "game/platform/NativeJson.h"

namespace game {

std::string AdParam::ToJson() const {
    // ordered_json keeps the keys in assignment order, whereas the plain json type would sort
    // them.
    nlohmann::ordered_json j;
    j["mCpPlaceId"] = mCpPlaceId;
    j["mType"] = mType;
    j["mPosX"] = mPosX;
    j["mPosY"] = mPosY;
    j["mValue"] = mValue;
    j["mHeight"] = mHeight;
    j["mWidth"] = mWidth;
    j["mGameCount"] = mGameCount;
    j["mRoundCount"] = mRoundCount;
    j["mStage"] = mStage;
    return NativeJson::Dump(j);
}

}  // namespace game
