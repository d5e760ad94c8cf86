/*
 * Keeps key/value entries in a list that is stored as JSON text under one settings key. The first
 * Instance() call reads that text and builds an index from key to list position, which lookups
 * then use. A lookup of an absent key through GetValue() adds it, so reading can also write to the
 * settings store. Code that changes mList directly has to call IntDictionaryData() afterwards, or
 * the index points at the wrong entries.
 */
#include "game/data/QKDictionaryData.h"

#include <memory>

#include "engine/JsonRead.h"
#include "engine/Log.h"
#include "framework/SettingComponent.h"
#include "game/app/GameEntry.h"

namespace game {
namespace {

std::unique_ptr<QKDictionaryData>& Slot() {
    static std::unique_ptr<QKDictionaryData> instance;
    return instance;
}

template <typename Json>
void ToJson(Json& j, const QKDictionary& d) {
    j = Json{{"mKey", d.mKey}, {"mValue", d.mValue}};
}

// A missing field becomes an empty string, while a field of another JSON type throws and sends
// Instance() into its catch block.
template <typename Json>
void FromJson(const Json& j, QKDictionary& d) {
    d.mKey = j.value("mKey", std::string());
    d.mValue = j.value("mValue", std::string());
}

}  // namespace

void to_json(nlohmann::json& j, const QKDictionary& d) { ToJson(j, d); }
void from_json(const nlohmann::json& j, QKDictionary& d) { FromJson(j, d); }
void to_json(nlohmann::ordered_json& j, const QKDictionary& d) { ToJson(j, d); }
void from_json(const nlohmann::ordered_json& j, QKDictionary& d) { FromJson(j, d); }

QKDictionaryData& QKDictionaryData::Instance() {
    auto& slot = Slot();
    if (slot) return *slot;
    // The slot is filled before anything is read, so each later return, including the one after a
    // failed parse, hands out a usable empty store.
    slot = std::make_unique<QKDictionaryData>();
    auto& setting = GameEntry::Setting();
    if (!setting.HasSetting(SettingKey)) return *slot;
    const std::string text = setting.GetString(SettingKey);
    try {
        const auto json = engine::JsonRead::ParseOrThrow<nlohmann::ordered_json>(text);
        // at() throws when "mList" is absent, so such a record is treated as unreadable too.
        slot->mList = json.at("mList").get<std::vector<QKDictionary>>();
        slot->IntDictionaryData();
    } catch (const std::exception& e) {
        // Keep the unreadable text for inspection instead of overwriting it silently.
        setting.SetString(std::string(SettingKey) + ".Unreadable", text);
        engine::Log::Error(std::string("QKDictionaryData could not be read and starts empty: ") + e.what());
        slot->mList.clear();
    }
    return *slot;
}

// References obtained from Instance() earlier dangle after this call.
void QKDictionaryData::Reset() { Slot().reset(); }

// With duplicate keys the last one wins: keys a, b, a give a → 2 and b → 1.
void QKDictionaryData::IntDictionaryData() {
    mDictionary.clear();
    for (std::size_t i = 0; i < mList.size(); ++i) mDictionary[mList[i].mKey] = i;
}

// Does not look for an existing key. A repeated key leaves the older entry in the list and in the
// saved text, but lookups then find the new one.
void QKDictionaryData::AddData(const QKDictionary& data, bool isSave) {
    mList.push_back(data);
    mDictionary[data.mKey] = mList.size() - 1;
    if (isSave) SaveData();
}

void QKDictionaryData::SaveData() {
    nlohmann::ordered_json json;
    json["mList"] = mList;
    auto& setting = GameEntry::Setting();
    setting.SetString(SettingKey, json.dump());
    setting.Save();
}

// The pointer refers into mList, so a later AddData() can invalidate it.
const QKDictionary* QKDictionaryData::GetDictionary(std::string_view key) const {
    const auto it = mDictionary.find(std::string(key));
    return it == mDictionary.end() ? nullptr : &mList[it->second];
}

std::string QKDictionaryData::GetValue(std::string_view key, std::string_view value) {
    if (const QKDictionary* entry = GetDictionary(key)) return entry->mValue;
    AddData({std::string(key), std::string(value)}, true);
    return std::string(value);
}

void QKDictionaryData::SetValue(std::string_view key, std::string_view value) {
    const auto it = mDictionary.find(std::string(key));
    if (it == mDictionary.end()) {
        AddData({std::string(key), std::string(value)}, true);
        return;
    }
    mList[it->second].mValue = std::string(value);
    SaveData();
}

}  // namespace game
