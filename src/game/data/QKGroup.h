#pragma once
// One typed value of the configuration's group dictionaries: a flag, a number, a text, a
// vector, or a reference to a font, a sprite (image reference) or a scene node (path).

#include <array>
#include <string>

namespace game {

struct QKGroup {
    enum class DataType : int { String = 0, Font = 1, Sprite = 2, Int = 3, Bool = 4, Vector3 = 5, Float = 6, GamObject = 7 };

    std::string m_Name;
    DataType m_Type = DataType::String;
    std::string m_Tooltip;
    std::string mFontValue;    // font asset name
    std::string mSpriteValue;  // image reference "Atlas/sprite"
    std::string mStrValue;
    int mIntValue = 0;
    bool mBoolValue = false;
    std::array<float, 3> mVec3Value{};
    float mFloatValue = 0.0f;
    std::string mGameObjcet;  // scene node path (so spelled)

    const std::string& Font() const { return mFontValue; }
    const std::string& Sprite() const { return mSpriteValue; }
    const std::string& StrValue() const { return mStrValue; }
    int Int() const { return mIntValue; }
    bool Bool() const { return mBoolValue; }
    const std::array<float, 3>& Vector3() const { return mVec3Value; }
    float Float() const { return mFloatValue; }
    const std::string& GamObject() const { return mGameObjcet; }
};

}  // namespace game
