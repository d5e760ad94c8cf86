#pragma once
// Everything the game remembers about the player between runs: numbered-stage results,
// theme albums, finished daily challenges, downloaded picture groups, hints, remove-ads and
// a few counters. Stored as one JSON text under "PlayerData" in the settings store; the
// member names and their order in that text are the field names below, in this order.
//
// Lists of an older layout may be absent or null in the stored text. Such a list reads as
// empty and is remembered as missing, so the upgrade can tell "never made" from "empty"
// and a text read and written again keeps its null.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/player/StageUserData.h"
#include "game/player/ThemeAtlasUserData.h"

namespace game {

struct PlayerData {
    // Lists that an older stored text may lack.
    enum class ListField : std::uint8_t {
        FinishGuide,
        StageList,
        ThemeUserList,
        DailyList,
        DownloadList,
        CheckUpdateList,
    };

    static constexpr int CurrentVersionCode = 10;
    static constexpr int DefaultTipsCount = 5;

    // The record of a first run, created at `createTimeMillis`.
    static PlayerData CreateNew(std::int64_t createTimeMillis);

    std::vector<bool> FinishGuide;
    std::int64_t CreateTime = 0;
    std::int64_t LastTime = 0;
    int DeadCount = 0;
    int GameCount = 0;
    int CoinCount = 0;
    int VersionCode = 0;
    int StageId = 1;
    // Oldest layout only: crown tier per stage, element i for stage i + 1.
    std::optional<std::vector<int>> StarNumList;
    // Sorted by StageId, at most one entry per stage.
    std::vector<StageUserData> StageList;
    // In unlock order, at most one entry per theme.
    std::vector<ThemeAtlasUserData> ThemeUserList;
    int ThemeAdsTims = 0;
    int ThemeUnlockTims = 0;
    // "{year}-{month}-{day}" without leading zeros, no duplicates.
    std::vector<std::string> DailyList;
    std::vector<std::string> DownloadList;
    // Groups downloaded or confirmed current today; emptied each new day.
    std::vector<std::string> CheckUpdateList;
    bool IsRate = false;
    int TipsCount = DefaultTipsCount;
    bool IsFixTipsCount = true;
    bool IsAdBlocking = false;
    // Created by the picture download manager on first use.
    std::optional<std::vector<std::string>> WatchAdData;

    bool IsMissing(ListField list) const { return (m_MissingLists & Bit(list)) != 0; }
    void SetMissing(ListField list, bool missing);

    bool operator==(const PlayerData&) const = default;

private:
    static constexpr std::uint8_t Bit(ListField list) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(list));
    }
    std::uint8_t m_MissingLists = 0;
};

// Daily day key "{0}-{1}-{2}" of year, month and day without leading zeros (2024-3-7).
std::string DailyKey(int year, int month, int day);

// JSON by member name, members in declaration order. Reading is strict about types (a
// member of the wrong type or out of range throws std::runtime_error, so a damaged
// record is never half-read) and lenient about absent members, which keep the defaults of
// an older layout.
void to_json(nlohmann::ordered_json& j, const StageUserData& d);
void from_json(const nlohmann::ordered_json& j, StageUserData& d);
void to_json(nlohmann::ordered_json& j, const ThemeAtlasUserData& d);
void from_json(const nlohmann::ordered_json& j, ThemeAtlasUserData& d);
void to_json(nlohmann::ordered_json& j, const PlayerData& d);
void from_json(const nlohmann::ordered_json& j, PlayerData& d);

// The JSON number written for a float: its shortest decimal form, which reads back as the
// same float.
nlohmann::ordered_json FloatToJson(float value);

}  // namespace game
