/*
 * Maps the player record and its stage and theme entries to and from JSON trees. Each from_json
 * insists on an object, then pulls members by name through the Read helpers, which use a fallback
 * for an absent or null member and throw std::runtime_error for a wrong type or range. Lists that
 * must remember being absent go through ReadList, which also sets the record's missing bit that
 * the text writer consults later. Writing the whole record goes through PlayerDataText and a
 * parse, so only the two entry types are built member by member here.
 */
#include "game/player/PlayerData.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "game/player/PlayerDataText.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// Shared failure exit of the readers; PlayerDataStore::Parse catches the exception and hands its
// text on as the reason.
[[noreturn]] void Bad(const char* member, const char* wanted) {
    throw std::runtime_error(std::string("member '") + member + "' is not " + wanted);
}

// The pointer leads into `j`, so it is good only while that tree lives unchanged.
const Json* Member(const Json& j, const char* name) {
    const auto it = j.find(name);
    return it == j.end() ? nullptr : &*it;
}

std::int64_t ReadInt64(const Json& j, const char* name, std::int64_t fallback) {
    const Json* v = Member(j, name);
    if (v == nullptr || v->is_null()) return fallback;
    // The parser holds non-negative integers as unsigned, so the range is checked before the cast:
    // 9223372036854775808 would otherwise turn negative.
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            Bad(name, "a 64-bit integer");
        }
        return static_cast<std::int64_t>(u);
    }
    // A number written with a fraction, such as 3.0, is held as a float and is refused here.
    if (!v->is_number_integer()) Bad(name, "an integer");
    return v->get<std::int64_t>();
}

// Takes a value, not a member, so list elements get the same check as single members. A null
// element therefore throws, whereas a null member falls back. 2147483647 passes and 2147483648
// throws.
int ToInt32(const Json& v, const char* name) {
    if (!v.is_number_integer()) Bad(name, "an integer");
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            Bad(name, "a 32-bit integer");
        }
        return static_cast<int>(v.get<std::uint64_t>());
    }
    const auto value = v.get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        Bad(name, "a 32-bit integer");
    }
    return static_cast<int>(value);
}

int ReadInt(const Json& j, const char* name, int fallback) {
    const Json* v = Member(j, name);
    if (v == nullptr || v->is_null()) return fallback;
    return ToInt32(*v, name);
}

bool ReadBool(const Json& j, const char* name, bool fallback) {
    const Json* v = Member(j, name);
    if (v == nullptr || v->is_null()) return fallback;
    if (!v->is_boolean()) Bad(name, "a boolean");
    return v->get<bool>();
}

float ReadFloat(const Json& j, const char* name, float fallback) {
    const Json* v = Member(j, name);
    if (v == nullptr || v->is_null()) return fallback;
    if (!v->is_number()) Bad(name, "a number");
    const double d = v->get<double>();
    // Checked before narrowing, because converting a double far beyond the float range, such as
    // 1e39, is undefined. Integers count as numbers too, so 1 reads as 1.0f.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        Bad(name, "a 32-bit float");
    }
    return static_cast<float>(d);
}

// The array member, or nullptr when it is absent or null (a list never made).
const Json* ReadArray(const Json& j, const char* name) {
    const Json* v = Member(j, name);
    if (v == nullptr || v->is_null()) return nullptr;
    if (!v->is_array()) Bad(name, "a list");
    return v;
}

std::vector<int> IntList(const Json& a, const char* name) {
    std::vector<int> out;
    out.reserve(a.size());
    for (const Json& e : a) out.push_back(ToInt32(e, name));
    return out;
}

std::vector<std::string> TextList(const Json& a, const char* name) {
    std::vector<std::string> out;
    out.reserve(a.size());
    for (const Json& e : a) {
        if (!e.is_string()) Bad(name, "a list of texts");
        out.push_back(e.get<std::string>());
    }
    return out;
}

std::vector<bool> BoolList(const Json& a, const char* name) {
    std::vector<bool> out;
    out.reserve(a.size());
    for (const Json& e : a) {
        if (!e.is_boolean()) Bad(name, "a list of booleans");
        out.push_back(e.get<bool>());
    }
    return out;
}

// Elements are converted by the from_json of T, so one bad entry throws and the whole record is
// refused with it.
template <typename T>
std::vector<T> RecordList(const Json& a, const char* name) {
    std::vector<T> out;
    out.reserve(a.size());
    for (const Json& e : a) {
        if (!e.is_object()) Bad(name, "a list of records");
        out.push_back(e.get<T>());
    }
    return out;
}

// Reads a list the record remembers as missing when the text lacks it.
template <typename T, typename Reader>
void ReadList(const Json& j, const char* name, PlayerData& d, PlayerData::ListField field,
              std::vector<T>& target, Reader reader) {
    const Json* a = ReadArray(j, name);
    // The bit is written both ways: a list that is present but empty clears it and so stays
    // distinct from null.
    d.SetMissing(field, a == nullptr);
    target = a == nullptr ? std::vector<T>{} : reader(*a, name);
}

// Looking up a member in a tree that is no object just finds nothing, so without this check a text
// such as [] would read as a record full of fallbacks.
void RequireObject(const Json& j, const char* what) {
    if (!j.is_object()) {
        throw std::runtime_error(std::string(what) + " is not a JSON object");
    }
}

}  // namespace

// A new record starts at VersionCode 0, below CurrentVersionCode, and with its theme list marked
// missing. That list is therefore written as null, while the empty StageList is written as [].
PlayerData PlayerData::CreateNew(std::int64_t createTimeMillis) {
    PlayerData d;
    d.FinishGuide = {false};
    d.CreateTime = createTimeMillis;
    d.StageId = 1;
    d.TipsCount = DefaultTipsCount;
    d.IsFixTipsCount = true;
    d.VersionCode = 0;
    d.SetMissing(ListField::ThemeUserList, true);
    return d;
}

// The bits take part in operator==, so two records with the same contents but different bits are
// unequal. Filling a list does not clear its bit; a caller has to do that here.
void PlayerData::SetMissing(ListField list, bool missing) {
    if (missing) {
        m_MissingLists = static_cast<std::uint8_t>(m_MissingLists | Bit(list));
    } else {
        m_MissingLists = static_cast<std::uint8_t>(m_MissingLists & ~Bit(list));
    }
}

// Good for equality tests only: text order is not date order, as "2024-10-1" sorts before
// "2024-3-7".
std::string DailyKey(int year, int month, int day) {
    return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
}

Json FloatToJson(float value) {
    // JSON has no infinity or NaN, so either is written as zero.
    if (!std::isfinite(value)) return 0.0;
    char text[32];
    // For 0.1f the text is "0.1" and the result the double 0.1, where plain widening would give
    // 0.10000000149011612. to_chars adds no terminator, which strtod needs; the shortest form of a
    // float leaves room for it in 32 bytes.
    const auto result = std::to_chars(text, text + sizeof text, value);
    *result.ptr = '\0';
    const double shortest = std::strtod(text, nullptr);
    // The shortest text of the float is the nicer number; keep it only when it maps back.
    if (static_cast<float>(shortest) == value) return shortest;
    return static_cast<double>(value);
}

void to_json(Json& j, const StageUserData& d) {
    j = Json::object();
    j["StageId"] = d.StageId;
    j["StarNum"] = d.StarNum;
    j["IsPassNewStage"] = d.IsPassNewStage;
    j["PlayCount"] = d.PlayCount;
    j["IsNewStage"] = d.IsNewStage;
    j["IsLike"] = d.IsLike;
}

void from_json(const Json& j, StageUserData& d) {
    RequireObject(j, "a stage entry");
    // An entry without an id gets 0, which PlayerDataStore::Damage then reports as out of range.
    d.StageId = ReadInt(j, "StageId", 0);
    d.StarNum = ReadInt(j, "StarNum", 0);
    d.IsPassNewStage = ReadBool(j, "IsPassNewStage", false);
    d.PlayCount = ReadInt(j, "PlayCount", 0);
    d.IsNewStage = ReadBool(j, "IsNewStage", false);
    d.IsLike = ReadBool(j, "IsLike", false);
}

void to_json(Json& j, const ThemeAtlasUserData& d) {
    j = Json::object();
    j["ThemeId"] = d.ThemeId;
    j["IsLike"] = d.IsLike;
    // PlayerDataText writes this member under the same spelling. Changing it in one place alone
    // would make saved values read back as 0.
    j["Progess"] = FloatToJson(d.Progess);
    j["PlayedLvNum"] = d.PlayedLvNum;
    j["LockStatus"] = d.LockStatus;
    j["LvCrownNum"] = d.LvCrownNum;
}

void from_json(const Json& j, ThemeAtlasUserData& d) {
    RequireObject(j, "a theme entry");
    d.ThemeId = ReadInt(j, "ThemeId", 0);
    d.IsLike = ReadBool(j, "IsLike", false);
    d.Progess = ReadFloat(j, "Progess", 0.0f);
    d.PlayedLvNum = ReadInt(j, "PlayedLvNum", 0);
    d.LockStatus = ReadInt(j, "LockStatus", 0);
    const Json* crowns = ReadArray(j, "LvCrownNum");
    d.LvCrownNum = crowns == nullptr ? std::vector<int>{} : IntList(*crowns, "LvCrownNum");
}

void to_json(Json& j, const PlayerData& d) {
    // One writer of the stored form: the record's own text, read back as a tree.
    j = Json::parse(PlayerDataText::Write(d));
}

void from_json(const Json& j, PlayerData& d) {
    using F = PlayerData::ListField;
    RequireObject(j, "the player record");
    // The two optional lists are assigned only when present, so a reused `d` would keep its old
    // ones without this reset.
    d = PlayerData{};
    ReadList(j, "FinishGuide", d, F::FinishGuide, d.FinishGuide, BoolList);
    d.CreateTime = ReadInt64(j, "CreateTime", 0);
    d.LastTime = ReadInt64(j, "LastTime", 0);
    d.DeadCount = ReadInt(j, "DeadCount", 0);
    d.GameCount = ReadInt(j, "GameCount", 0);
    d.CoinCount = ReadInt(j, "CoinCount", 0);
    d.VersionCode = ReadInt(j, "VersionCode", 0);
    d.StageId = ReadInt(j, "StageId", 1);
    if (const Json* stars = ReadArray(j, "StarNumList"))
        d.StarNumList = IntList(*stars, "StarNumList");
    ReadList(j, "StageList", d, F::StageList, d.StageList, RecordList<StageUserData>);
    ReadList(j, "ThemeUserList", d, F::ThemeUserList, d.ThemeUserList,
             RecordList<ThemeAtlasUserData>);
    d.ThemeAdsTims = ReadInt(j, "ThemeAdsTims", 0);
    d.ThemeUnlockTims = ReadInt(j, "ThemeUnlockTims", 0);
    ReadList(j, "DailyList", d, F::DailyList, d.DailyList, TextList);
    ReadList(j, "DownloadList", d, F::DownloadList, d.DownloadList, TextList);
    ReadList(j, "CheckUpdateList", d, F::CheckUpdateList, d.CheckUpdateList, TextList);
    d.IsRate = ReadBool(j, "IsRate", false);
    // An absent member takes the fallback given here, not the field's initializer: 0 rather than
    // DefaultTipsCount.
    d.TipsCount = ReadInt(j, "TipsCount", 0);
    // An older record without the marker still has the broken hint count.
    d.IsFixTipsCount = ReadBool(j, "IsFixTipsCount", false);
    d.IsAdBlocking = ReadBool(j, "IsAdBlocking", false);
    if (const Json* watched = ReadArray(j, "WatchAdData")) {
        d.WatchAdData = TextList(*watched, "WatchAdData");
    }
}

}  // namespace game
