/*
 * Plays music and effects through the sound component, looking up table rows by id and keeping the
 * serial id of the current music track in static state. Starting a track first stops the one
 * before, which is how a single track is maintained. Effects leave that state alone and return
 * their serial id to the caller, who needs it to stop them. Mute and volume changes go to the live
 * sound group and to the settings store together. The row map is filled on first lookup and holds
 * pointers into the data table, so Reset is needed before those rows go away.
 */
#include "game/ui/SoundExtension.h"

#include "engine/Log.h"
#include "framework/DataTableComponent.h"
#include "framework/SettingComponent.h"
#include "framework/SoundComponent.h"
#include "framework/SoundGroup.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/QKString.h"
#include "game/data/AssetUtility.h"
#include "game/data/QKSoundInfo.h"

namespace game {
namespace {

std::string MutedKey(const std::string& group) { return QKString::Format(Constant::Setting::SoundGroupMuted, group); }
std::string VolumeKey(const std::string& group) { return QKString::Format(Constant::Setting::SoundGroupVolume, group); }

// Logs and returns null for an empty or unknown name, which lets the callers fall back without a
// warning of their own.
framework::SoundGroup* FindGroup(const std::string& groupName) {
    if (groupName.empty()) {
        engine::Log::Warning("Sound group is invalid.");
        return nullptr;
    }
    framework::SoundGroup* group = GameEntry::Sound().GetSoundGroup(groupName);
    if (group == nullptr) engine::Log::Warning("Sound group '" + groupName + "' is invalid.");
    return group;
}

// Turns the sound component's serial number into an optional: 7 stays 7, while 0 or a negative
// number becomes an empty result.
std::optional<int> Id(int serial) { return serial > 0 ? std::optional<int>(serial) : std::nullopt; }

}  // namespace

void SoundExtension::Reset() {
    s_MusicSerialId.reset();
    s_MusicInfoId = 0;
    s_SoundInfo.clear();
    s_InfoBuilt = false;
}

const QKSoundInfo* SoundExtension::GetSoundInfoById(int soundId) {
    if (!s_InfoBuilt) {
        auto* table = GameEntry::DataTable().GetDataTable<QKSoundInfo>();
        // The built flag stays false here, so a lookup made before the table is loaded fails only
        // for now and the next call tries again.
        if (table == nullptr) return nullptr;
        for (const QKSoundInfo* row : table->GetAllDataRows()) s_SoundInfo[row->Id()] = row;
        s_InfoBuilt = true;
    }
    const auto it = s_SoundInfo.find(soundId);
    return it == s_SoundInfo.end() ? nullptr : it->second;
}

std::string SoundExtension::AssetOf(const QKSoundInfo& row) { return AssetUtility::GetSoundAsset(row.AssetName, "ogg"); }

std::optional<int> SoundExtension::PlayMusic(int musicId) {
    // Checked before StopMusic, so a refused request leaves the current track and its remembered
    // id untouched.
    if (GameEntry::Setting().GetBool(Constant::Setting::MusicMuted, false)) return std::nullopt;
    StopMusic();
    // Must follow StopMusic, which sets this id to 0 when it stops a track. It is set before the
    // row lookup, so CurrentMusicId reports the requested number even if the table has no such
    // row.
    s_MusicInfoId = musicId;
    const QKSoundInfo* row = GetSoundInfoById(musicId);
    if (row == nullptr) {
        engine::Log::Warning("Can not load music '" + std::to_string(musicId) + "' from data table.");
        return std::nullopt;
    }
    framework::PlaySoundParams params;
    params.priority = 64;
    params.loop = true;
    params.volumeInSoundGroup = row->Volume;
    params.fadeInSeconds = FadeVolumeDuration;
    s_MusicSerialId = Id(GameEntry::Sound().PlaySound(AssetOf(*row), MusicGroupName, 20, params));
    return s_MusicSerialId;
}

// The id is passed by value, so PlayMusic still has it after StopMusic has cleared the static
// field.
std::optional<int> SoundExtension::RestPlayMusic() { return PlayMusic(s_MusicInfoId); }

void SoundExtension::StopMusic() {
    // With no track held this returns early and leaves s_MusicInfoId as it is, so an id whose
    // playback failed can still be retried by RestPlayMusic.
    if (!s_MusicSerialId) return;
    GameEntry::Sound().StopSound(*s_MusicSerialId, 0.0f);
    s_MusicSerialId.reset();
    s_MusicInfoId = 0;
}

// Tells whether a serial id is held, without asking the sound component, so a paused track still
// counts as playing.
bool SoundExtension::IsPlayingMusic() { return s_MusicSerialId.has_value(); }

void SoundExtension::PauseMusic() {
    // The serial id is kept, because ResumeSound uses it to decide whether there is music to bring
    // back.
    if (s_MusicSerialId) GameEntry::Sound().PauseSound(*s_MusicSerialId);
    for (framework::SoundGroup* group : GameEntry::Sound().GetAllSoundGroups()) group->SetVolume(0.0f);
}

void SoundExtension::ResumeSound() {
    for (framework::SoundGroup* group : GameEntry::Sound().GetAllSoundGroups()) group->SetVolume(1.0f);
    // Starts the track again through PlayMusic, with its fade-in, instead of continuing the paused
    // sound.
    if (s_MusicSerialId) PlayMusic(s_MusicInfoId);
}

std::optional<int> SoundExtension::PlaySoundById(int soundId, bool isLoop, const std::string& groupName) {
    // Reads the stored setting rather than the group's live state, so the value written by Mute is
    // what silences later calls.
    if (GameEntry::Setting().GetBool(MutedKey(groupName), false)) return std::nullopt;
    const QKSoundInfo* row = GetSoundInfoById(soundId);
    if (row == nullptr) {
        engine::Log::Warning("Can not load UI sound '" + std::to_string(soundId) + "' from data table.");
        return std::nullopt;
    }
    framework::PlaySoundParams params;
    params.loop = isLoop;
    params.volumeInSoundGroup = row->Volume;
    return Id(GameEntry::Sound().PlaySound(AssetOf(*row), groupName, 30, params));
}

// Type 2 plays as an effect with the row's own loop flag. Type 1 goes to PlayMusic, which loops
// regardless of that flag. Another type, or a missing row, gives an empty result without a
// warning.
std::optional<int> SoundExtension::PlaySound(int soundId) {
    const QKSoundInfo* row = GetSoundInfoById(soundId);
    if (row == nullptr) return std::nullopt;
    if (row->Type == 2) return PlaySoundById(soundId, row->Loop, SoundGroupName);
    if (row->Type == 1) return PlayMusic(soundId);
    return std::nullopt;
}

std::optional<int> SoundExtension::PlayUISound(int soundId, bool isLoop) {
    return PlaySoundById(soundId, isLoop, UISoundGroupName);
}

// Takes an asset name instead of a table id, so volume and looping come from the caller and no row
// is needed.
std::optional<int> SoundExtension::PlaySpecialSound(const std::string& assetName, float pitch, float volume,
                                                    bool isLoop) {
    // The mixer plays clips at their own pitch.
    (void)pitch;
    framework::PlaySoundParams params;
    params.loop = isLoop;
    params.volumeInSoundGroup = volume;
    return Id(GameEntry::Sound().PlaySound(AssetUtility::GetSoundAsset(assetName, "ogg"), SoundGroupName, 30, params));
}

bool SoundExtension::StopSound(std::optional<int>& serialId) {
    if (!serialId) return false;
    const bool stopped = GameEntry::Sound().StopSound(*serialId);
    // The id is cleared even if the stop call returned false, so the caller cannot use it a second
    // time.
    serialId.reset();
    return stopped;
}

bool SoundExtension::IsMuted(const std::string& groupName) {
    framework::SoundGroup* group = FindGroup(groupName);
    // An unknown group counts as muted, in line with GetVolume, which reports 0 for it.
    return group == nullptr || group->Mute();
}

void SoundExtension::Mute(const std::string& groupName, bool mute) {
    framework::SoundGroup* group = FindGroup(groupName);
    // Returning here keeps settings for unknown groups out of the store.
    if (group == nullptr) return;
    group->SetMute(mute);
    auto& setting = GameEntry::Setting();
    setting.SetBool(MutedKey(groupName), mute);
    setting.Save();
}

float SoundExtension::GetVolume(const std::string& groupName) {
    framework::SoundGroup* group = FindGroup(groupName);
    return group == nullptr ? 0.0f : group->Volume();
}

void SoundExtension::SetVolume(const std::string& groupName, float volume) {
    framework::SoundGroup* group = FindGroup(groupName);
    if (group == nullptr) return;
    group->SetVolume(volume);
    auto& setting = GameEntry::Setting();
    setting.SetFloat(VolumeKey(groupName), volume);
    // Saved on every call, so a control that calls this continuously also saves continuously.
    setting.Save();
}

}  // namespace game
