#pragma once
// The persisted statistics record: when it was made, the per-day and first-day ad and
// game-end counters, the per-event report counts (only filled while saving) and the
// layout version. Stored as JSON under "StatisticsData" with the members in this order.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct StatisticsData {
    struct Pair {
        int Key = 0;
        int Value = 0;
    };

    std::int64_t CreatTime = 0;
    std::int64_t LastRefreshTime = 0;
    int InterstitialAdOneDay = 0;
    int RewardAdOneDay = 0;
    int GameEndOneDay = 0;
    int InterstitialAdFirstDay = 0;
    int RewardAdFirstDay = 0;
    int GameEndFirstDay = 0;
    std::vector<Pair> SumTimes;
    int InterstitialAd = 0;
    int AbGroup = 0;
    int DataVersion = 1;

    std::string ToJson() const;
    // The record in `text`; members that are missing keep their defaults. Nothing (with
    // the reason in `error`) when the text is no JSON object or a member has the wrong type.
    static std::optional<StatisticsData> FromJson(std::string_view text,
                                                  std::string* error = nullptr);
};

}  // namespace game
