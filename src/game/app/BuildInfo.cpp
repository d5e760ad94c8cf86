/*
 * Turns the JSON text of the build record and of the version record into structs. Both parsers
 * take the same path: parse the text, insist on an object at the top, then copy the members
 * through Read. An exception on the way drops the half-filled record, so a caller gets a complete
 * result or nullopt.
 */
#include "game/app/BuildInfo.h"

#include <nlohmann/json.hpp>

#include "engine/JsonRead.h"

namespace game {
namespace {

// Reads a member when present; a member of the wrong type fails the whole record.
template <typename T>
void Read(const nlohmann::json& j, const char* key, T& out) {
    const auto it = j.find(key);
    // Absent and null count the same: out keeps the default from its struct, so a record with
    // mStronger set to null still parses and leaves it at 0.
    if (it == j.end() || it->is_null()) return;
    if constexpr (std::is_same_v<T, int>) {
        // Whole numbers may arrive written as floating point ("3.0"); a fraction or a number
        // beyond the int range fails the record instead of being cut down.
        out = engine::JsonRead::NumberOrThrow<int>(*it, key);
    } else {
        out = it->get<T>();
    }
}

}  // namespace

std::optional<BuildInfo> BuildInfo::Parse(std::string_view text) {
    try {
        const auto j = engine::JsonRead::ParseOrThrow(text);
        // A bare array or number is valid JSON too, and a lookup in it finds nothing, so without
        // this test it would pass as a record full of defaults.
        if (!j.is_object()) return std::nullopt;
        BuildInfo b;
        Read(j, "mGameVersion", b.mGameVersion);
        Read(j, "mInternalGameVersion", b.mInternalGameVersion);
        Read(j, "mNewVersion", b.mNewVersion);
        Read(j, "mResourceVersionName", b.mResourceVersionName);
        Read(j, "mCheckVersionUrl", b.mCheckVersionUrl);
        Read(j, "mCheckVersionIosUrl", b.mCheckVersionIosUrl);
        Read(j, "mCheckVersionAndroidUrl", b.mCheckVersionAndroidUrl);
        Read(j, "mStandaloneAppUrl", b.mStandaloneAppUrl);
        Read(j, "mIosAppUrl", b.mIosAppUrl);
        Read(j, "mStronger", b.mStronger);
        Read(j, "mShenhe", b.mShenhe);
        Read(j, "mAndroidAppUrl", b.mAndroidAppUrl);
        Read(j, "mEND_OF_JSON", b.mEND_OF_JSON);
        return b;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<VersionInfo> VersionInfo::Parse(std::string_view text) {
    try {
        const auto j = engine::JsonRead::ParseOrThrow(text);
        if (!j.is_object()) return std::nullopt;
        VersionInfo v;
        Read(j, "ForceGameUpdate", v.ForceGameUpdate);
        Read(j, "LatestGameVersion", v.LatestGameVersion);
        Read(j, "InternalGameVersion", v.InternalGameVersion);
        Read(j, "InternalResourceVersion", v.InternalResourceVersion);
        Read(j, "GameUpdateUrl", v.GameUpdateUrl);
        Read(j, "GameUpdateTestUrl", v.GameUpdateTestUrl);
        Read(j, "VersionListLength", v.VersionListLength);
        Read(j, "VersionListHashCode", v.VersionListHashCode);
        Read(j, "VersionListZipLength", v.VersionListZipLength);
        Read(j, "VersionListZipHashCode", v.VersionListZipHashCode);
        return v;
    } catch (const std::exception&) {
        // One bad member, such as text in VersionListLength, costs the whole version record,
        // including members already read.
        return std::nullopt;
    }
}

}  // namespace game
