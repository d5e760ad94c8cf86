#pragma once
// Reads and writes the player record in the settings store. A stored text that does not
// map onto the record is never dropped: it is kept aside under "PlayerData.Unreadable" and
// in a file beside the settings file, reported, and the last good copy on disk (the
// settings file, else its backup) is used. A fresh record is made only when no good copy
// exists. A record that reads but is damaged (its stage list gone in a current layout,
// stage ids below 1) is treated the same way; with no good copy its bad entries are
// dropped and the rest kept.

#include <filesystem>
#include <optional>
#include <string>

#include "game/player/PlayerData.h"

namespace framework {
class SettingComponent;
}

namespace game {

class PlayerDataStore {
public:
    static constexpr const char* UnreadableKey = "PlayerData.Unreadable";

    enum class Source { None, Stored, Backup };

    // The stored record; nullopt (Source None) when there is none or no good copy.
    static std::optional<PlayerData> Load(framework::SettingComponent& settings, Source* source);
    // Hands a copy of the record to the store and queues the store's file for the writer
    // thread, which makes the record's text, writes the file and flushes it to disk. A save
    // of the record unchanged since the last one writes nothing.
    static void Save(framework::SettingComponent& settings, const PlayerData& data);
    // Waits until every queued save of the record is on disk.
    static void Flush(framework::SettingComponent& settings);

    // The record of a stored text; nullopt with the reason when it does not map.
    static std::optional<PlayerData> Parse(const std::string& text, std::string& reason);
    // Why a record that parsed cannot be trusted as it is; empty when it can.
    static std::string Damage(const PlayerData& data);
    // The record of a stored text when it parses and is not damaged.
    static std::optional<PlayerData> ParseGood(const std::string& text, std::string& reason);

private:
    static void KeepAside(framework::SettingComponent& settings, const std::string& text);
    static std::optional<PlayerData> FromBackup(const framework::SettingComponent& settings);
    static std::optional<PlayerData> FromSettingsFile(const std::filesystem::path& file);
};

}  // namespace game
