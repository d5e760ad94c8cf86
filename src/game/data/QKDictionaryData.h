#pragma once
// A small persisted string-to-string store kept in the settings store under
// "QKDictionaryData": the day of the last day-change check ("DayTime") and the time the
// game last quit ("OffLineData"). Every change is written back to the settings store and
// flushed to disk at once.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

struct QKDictionary {
    std::string mKey;
    std::string mValue;
    const std::string& Key() const { return mKey; }
    const std::string& Value() const { return mValue; }
};

class QKDictionaryData {
public:
    static constexpr const char* SettingKey = "QKDictionaryData";

    // Read from the settings store on first use; an absent or unreadable record gives an
    // empty store (the unreadable text is kept aside under another key and logged).
    static QKDictionaryData& Instance();
    // Forgets the instance so the next Instance() reads the store again (framework restart
    // and tests).
    static void Reset();

    void IntDictionaryData();
    void AddData(const QKDictionary& data, bool isSave);
    void SaveData();
    const QKDictionary* GetDictionary(std::string_view key) const;
    // The stored value; an absent key is stored with `value` first.
    std::string GetValue(std::string_view key, std::string_view value);
    void SetValue(std::string_view key, std::string_view value);

    std::vector<QKDictionary> mList;

private:
    std::unordered_map<std::string, std::size_t> mDictionary;  // key → index in mList
};

void to_json(nlohmann::json& j, const QKDictionary& d);
void from_json(const nlohmann::json& j, QKDictionary& d);
void to_json(nlohmann::ordered_json& j, const QKDictionary& d);
void from_json(const nlohmann::ordered_json& j, QKDictionary& d);

}  // namespace game
