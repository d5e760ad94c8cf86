/*
 * Holds one remote-config entry and reads its text as a number or a bool. The first typed getter
 * runs Assign, which tries all four types and remembers each result, so a later change to mValue
 * does not reach those getters. GetOldLong stands apart and parses afresh on each call.
 */
#include "game/platform/FBCData.h"

#include <charconv>
#include <cmath>
#include "engine/Log.h"

#include "game/app/QKDebug.h"
#include "game/app/QKString.h"
#include "game/platform/NativeJson.h"

namespace game {
namespace {

template <typename T>
bool ParseInteger(const std::string& text, T& out) {
    const std::string trimmed = QKString::Trim(text);
    if (trimmed.empty()) return false;
    const char* begin = trimmed.data();
    const char* end = begin + trimmed.size();
    // from_chars refuses a leading plus, so it is skipped here.
    if (*begin == '+') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, out);
    // The whole text must be used up: "12abc" fails although 12 was read.
    return ec == std::errc() && ptr == end;
}

// Invariant culture: '.' is the decimal point whatever the device's locale.
bool ParseDouble(const std::string& text, double& out) {
    const std::string trimmed = QKString::Trim(text);
    if (trimmed.empty()) return false;
    const char* begin = trimmed.data();
    const char* end = begin + trimmed.size();
    if (*begin == '+') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, out);
    // from_chars also accepts "inf" and "nan", which isfinite turns away.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ParseBool(const std::string& text, bool& out) {
    std::string lower = QKString::Trim(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true") {
        out = true;
        return true;
    }
    if (lower == "false") {
        out = false;
        return true;
    }
    return false;
}

}  // namespace

std::optional<FBCData> FBCData::FromObject(const nlohmann::json& object) {
    if (!object.is_object()) return std::nullopt;
    FBCData data;
    if (!NativeJson::Read(object, "mKey", data.mKey) || data.mKey.empty()) return std::nullopt;
    NativeJson::Read(object, "mDataType", data.mDataType);
    NativeJson::Read(object, "mSource", data.mSource);
    NativeJson::Read(object, "mValue", data.mValue);
    return data;
}

void FBCData::Assign() {
    if (mIsAssign) return;
    mIsAssign = true;
    mIntOk = ParseInteger(mValue, mInt);
    mLongOk = ParseInteger(mValue, mLong);
    mDoubleOk = ParseDouble(mValue, mDouble);
    mBoolOk = ParseBool(mValue, mBool);
    // A failed parse may still have stored a number, as "12abc" leaves 12, so the default is put
    // back.
    if (!mIntOk) mInt = 0;
    if (!mLongOk) mLong = 0;
    if (!mDoubleOk) mDouble = 0.0;
    if (!mBoolOk) mBool = false;
}

void FBCData::Malformed(const char* type) const {
    engine::Log::Warning(QKString::Format(
        "Remote config '{0}' = '{1}' is not a valid {2}; read as the default", mKey, mValue, type));
}

int FBCData::GetInt() {
    Assign();
    // Each type has its own flag: "3000000000" is malformed as an int but valid as a long. The
    // warning repeats on each failed read.
    if (!mIntOk) Malformed("int");
    return mInt;
}

std::int64_t FBCData::GetLong() {
    Assign();
    if (!mLongOk) Malformed("long");
    return mLong;
}

double FBCData::GetDouble() {
    Assign();
    if (!mDoubleOk) Malformed("double");
    return mDouble;
}

bool FBCData::GetBool() {
    Assign();
    if (!mBoolOk) Malformed("bool");
    return mBool;
}

int FBCData::GetOldLong() const {
    // Empty text gives 0 without the warning that other unreadable text causes.
    if (mValue.empty()) return 0;
    int value = 0;
    if (!ParseInteger(mValue, value)) {
        Malformed("int");
        return 0;
    }
    return value;
}

}  // namespace game
