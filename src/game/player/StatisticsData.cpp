/*
 * Turns the statistics record into JSON text and reads it back under the same member names.
 * Writing fills an ordered object, so the members come out in the order they are assigned. Reading
 * goes through one helper that throws on a wrong type, and the reader turns the throw into an
 * empty result with a message. A member added to one direction has to be added to the other, or
 * its value is lost on the next load.
 */
#include "game/player/StatisticsData.h"

#include <nlohmann/json.hpp>

#include "engine/JsonRead.h"

namespace game {
namespace {

// Leaves `field` as it is when the member is missing or null, so the caller's default survives.
template <typename T>
void Get(const nlohmann::json& object, const char* name, T& field) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return;
    // Checked before the conversion so that a fraction such as 1.5 is refused and not cut to 1.
    if (!it->is_number_integer())
        throw std::invalid_argument(std::string("member ") + name + " is not an integer");
    field = engine::JsonRead::NumberOrThrow<T>(*it, std::string("member ") + name);
}

}  // namespace

std::string StatisticsData::ToJson() const {
    nlohmann::ordered_json j;
    j["CreatTime"] = CreatTime;
    j["LastRefreshTime"] = LastRefreshTime;
    j["InterstitialAdOneDay"] = InterstitialAdOneDay;
    j["RewardAdOneDay"] = RewardAdOneDay;
    j["GameEndOneDay"] = GameEndOneDay;
    j["InterstitialAdFirstDay"] = InterstitialAdFirstDay;
    j["RewardAdFirstDay"] = RewardAdFirstDay;
    j["GameEndFirstDay"] = GameEndFirstDay;
    nlohmann::ordered_json pairs = nlohmann::ordered_json::array();
    // Each pair becomes an object such as {"Key":5,"Value":2}, the shape FromJson expects of an
    // entry.
    for (const Pair& p : SumTimes) pairs.push_back({{"Key", p.Key}, {"Value", p.Value}});
    j["SumTimes"] = std::move(pairs);
    j["InterstitialAd"] = InterstitialAd;
    j["AbGroup"] = AbGroup;
    j["DataVersion"] = DataVersion;
    return j.dump();
}

std::optional<StatisticsData> StatisticsData::FromJson(std::string_view text, std::string* error) {
    nlohmann::json parsed;
    std::string refused;
    if (!engine::JsonRead::Parse(text, parsed, refused) || !parsed.is_object()) {
        // `refused` stays empty when the text parsed but holds something else, such as a list.
        if (error) *error = refused.empty() ? "not a JSON object" : "not a JSON object: " + refused;
        return std::nullopt;
    }
    StatisticsData data;
    // One bad member discards the whole record: data read so far is local and is never returned
    // half filled.
    try {
        Get(parsed, "CreatTime", data.CreatTime);
        Get(parsed, "LastRefreshTime", data.LastRefreshTime);
        Get(parsed, "InterstitialAdOneDay", data.InterstitialAdOneDay);
        Get(parsed, "RewardAdOneDay", data.RewardAdOneDay);
        Get(parsed, "GameEndOneDay", data.GameEndOneDay);
        Get(parsed, "InterstitialAdFirstDay", data.InterstitialAdFirstDay);
        Get(parsed, "RewardAdFirstDay", data.RewardAdFirstDay);
        Get(parsed, "GameEndFirstDay", data.GameEndFirstDay);
        Get(parsed, "InterstitialAd", data.InterstitialAd);
        Get(parsed, "AbGroup", data.AbGroup);
        Get(parsed, "DataVersion", data.DataVersion);
        const auto pairs = parsed.find("SumTimes");
        if (pairs != parsed.end() && !pairs->is_null()) {
            if (!pairs->is_array()) throw std::invalid_argument("member SumTimes is not a list");
            for (const auto& entry : *pairs) {
                if (!entry.is_object())
                    throw std::invalid_argument("an entry of SumTimes is not an object");
                Pair p;
                Get(entry, "Key", p.Key);
                Get(entry, "Value", p.Value);
                data.SumTimes.push_back(p);
            }
        }
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
    return data;
}

}  // namespace game
