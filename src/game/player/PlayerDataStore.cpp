#include "game/player/PlayerDataStore.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/JsonRead.h"
#include "framework/SettingComponent.h"
#include "game/app/Constant.h"
#include "game/app/QKDebug.h"
#include "game/player/PlayerDataText.h"
#include "game/util/QKTimeUtils.h"

namespace game {
namespace {

// The record's text made from a copy of the record, when the settings file is written.
class RecordText final : public framework::SettingComponent::DeferredString {
public:
    explicit RecordText(const PlayerData& data) : m_Data(data) {}
    void AppendTo(std::string& out) const override { PlayerDataText::Append(m_Data, out); }
    void AppendJsonStringTo(std::string& out) const override {
        PlayerDataText::AppendJsonString(m_Data, out);
    }
    bool SameAs(const DeferredString& other) const override {
        const auto* record = dynamic_cast<const RecordText*>(&other);
        return record != nullptr && record->m_Data == m_Data;
    }

private:
    const PlayerData m_Data;
};

// The settings files that may hold an older good record: the file itself (when the bad text
// has not been saved yet), then the copy kept by the last save.
std::vector<std::filesystem::path> CopyFiles(const framework::SettingComponent& settings) {
    std::filesystem::path backup = settings.FilePath();
    backup += ".bak";
    return {settings.FilePath(), backup};
}

}  // namespace

std::optional<PlayerData> PlayerDataStore::Parse(const std::string& text, std::string& reason) {
    try {
        return engine::JsonRead::ParseOrThrow<nlohmann::ordered_json>(text).get<PlayerData>();
    } catch (const std::exception& e) {
        reason = e.what();
        return std::nullopt;
    }
}

std::string PlayerDataStore::Damage(const PlayerData& data) {
    // A record of the current layout always has its stage list; only an older one may lack
    // it (the upgrade builds it from the crown list). Lost here, every crown would be.
    if (data.VersionCode >= PlayerData::CurrentVersionCode &&
        data.IsMissing(PlayerData::ListField::StageList))
        return "its stage list is missing";
    for (const StageUserData& entry : data.StageList) {
        // Stages count from 1; ids past the int range do not parse at all.
        if (entry.StageId < 1)
            return "stage id " + std::to_string(entry.StageId) + " is out of range";
    }
    return {};
}

std::optional<PlayerData> PlayerDataStore::ParseGood(const std::string& text, std::string& reason) {
    auto data = Parse(text, reason);
    if (!data) return std::nullopt;
    reason = Damage(*data);
    if (!reason.empty()) return std::nullopt;
    return data;
}

std::optional<PlayerData> PlayerDataStore::Load(framework::SettingComponent& settings,
                                                Source* source) {
    if (source != nullptr) *source = Source::None;
    const char* key = Constant::Player::PlayerData;
    if (!settings.HasSetting(key)) return std::nullopt;
    const std::string text = settings.GetString(key);
    std::string reason;
    auto data = Parse(text, reason);
    if (data) {
        reason = Damage(*data);
        if (reason.empty()) {
            if (source != nullptr) *source = Source::Stored;
            // A text this game wrote stands for the record itself from now on, so a save
            // of the record unchanged is told apart without writing its text.
            if (PlayerDataText::Write(*data) == text)
                settings.AdoptDeferredString(key, std::make_shared<RecordText>(*data));
            return data;
        }
        QKDebug::Error("The stored player record is damaged (" + reason + "); it is kept under \"" +
                       UnreadableKey + "\"");
    } else {
        QKDebug::Error("The stored player record is unreadable (" + reason +
                       "); it is kept under \"" + UnreadableKey + "\"");
    }
    KeepAside(settings, text);
    // The copies on disk are read only once a save under way has settled: mid-write the
    // file and its backup are being rotated, and a good copy could be missed.
    settings.WaitForBackgroundSave();
    if (auto backup = FromBackup(settings)) {
        QKDebug::Error("The last good copy of the player record is used instead");
        if (source != nullptr) *source = Source::Backup;
        return backup;
    }
    if (data) {
        // No older copy: what can be kept is kept.
        std::erase_if(data->StageList, [](const StageUserData& e) { return e.StageId < 1; });
        QKDebug::Error("No good copy of the player record exists; its damaged entries are dropped");
        if (source != nullptr) *source = Source::Stored;
        return data;
    }
    QKDebug::Error("No good copy of the player record exists; a fresh record is made");
    return std::nullopt;
}

void PlayerDataStore::Save(framework::SettingComponent& settings, const PlayerData& data) {
    // The frame copies the record; the store's writer thread makes its text, writes and
    // flushes the file, in order, so the frame never waits for the text or the disk. Going
    // to the background, quitting and a result form showing a win wait for it (Flush).
    settings.SetDeferredString(Constant::Player::PlayerData, std::make_shared<RecordText>(data));
    settings.SaveInBackground();
}

void PlayerDataStore::Flush(framework::SettingComponent& settings) {
    settings.WaitForBackgroundSave();
}

void PlayerDataStore::KeepAside(framework::SettingComponent& settings, const std::string& text) {
    settings.SetString(UnreadableKey, text);
    if (settings.FilePath().empty()) return;
    const std::string stamp = QKTimeUtils::CurrentNetTime().Format("yyyyMMdd-HHmmss");
    std::filesystem::path file =
        settings.FilePath().parent_path() / ("PlayerData.unreadable-" + stamp + ".json");
    for (int n = 1; std::filesystem::exists(file); ++n) {
        file = settings.FilePath().parent_path() /
               ("PlayerData.unreadable-" + stamp + "-" + std::to_string(n) + ".json");
    }
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) QKDebug::Error("Could not keep the unreadable player record in " + file.string());
}

std::optional<PlayerData> PlayerDataStore::FromBackup(const framework::SettingComponent& settings) {
    if (settings.FilePath().empty()) return std::nullopt;
    for (const auto& file : CopyFiles(settings)) {
        if (auto data = FromSettingsFile(file)) return data;
    }
    return std::nullopt;
}

std::optional<PlayerData> PlayerDataStore::FromSettingsFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream bytes;
    bytes << in.rdbuf();
    try {
        // The backup is a settings file: {"format":…, "values":{"PlayerData":"<text>", …}}.
        const auto doc = engine::JsonRead::ParseOrThrow(bytes.str());
        const auto& values = doc.at("values");
        const auto it = values.find(Constant::Player::PlayerData);
        if (it == values.end() || !it->is_string()) return std::nullopt;
        std::string reason;
        auto data = ParseGood(it->get<std::string>(), reason);
        if (!data)
            QKDebug::Error(file.filename().string() + " holds no good record either (" + reason +
                           ")");
        return data;
    } catch (const std::exception& e) {
        QKDebug::Error(file.filename().string() + " cannot be read: " + e.what());
        return std::nullopt;
    }
}

}  // namespace game
