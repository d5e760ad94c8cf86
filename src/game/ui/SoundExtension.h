#pragma once
// Music and effects by their number in the sound table, in the groups "Music", "Sound"
// and "UISound"; mute and volume per group, kept in the settings store. At most one music
// track plays at a time.

#include <optional>
#include <string>
#include <unordered_map>

namespace game {

class QKSoundInfo;

class SoundExtension {
public:
    static constexpr const char* MusicGroupName = "Music";
    static constexpr const char* SoundGroupName = "Sound";
    static constexpr const char* UISoundGroupName = "UISound";
    static constexpr float FadeVolumeDuration = 1.0f;

    static std::optional<int> PlayMusic(int musicId);
    static std::optional<int> RestPlayMusic();
    static void StopMusic();
    static bool IsPlayingMusic();
    static void PauseMusic();
    static void ResumeSound();

    static std::optional<int> PlaySoundById(int soundId, bool isLoop, const std::string& groupName);
    // By the row's type: effects in "Sound", music as music.
    static std::optional<int> PlaySound(int soundId);
    static std::optional<int> PlayUISound(int soundId, bool isLoop = false);
    static std::optional<int> PlaySpecialSound(const std::string& assetName, float pitch, float volume, bool isLoop);
    // Stops one sound and clears the caller's id.
    static bool StopSound(std::optional<int>& serialId);

    static bool IsMuted(const std::string& groupName);
    static void Mute(const std::string& groupName, bool mute);
    static float GetVolume(const std::string& groupName);
    static void SetVolume(const std::string& groupName, float volume);

    static const QKSoundInfo* GetSoundInfoById(int soundId);
    static int CurrentMusicId() { return s_MusicInfoId; }
    // Forgets the playing music and the row map (framework restart, tests).
    static void Reset();

private:
    static std::string AssetOf(const QKSoundInfo& row);
    static inline std::optional<int> s_MusicSerialId;
    static inline int s_MusicInfoId = 0;
    static inline std::unordered_map<int, const QKSoundInfo*> s_SoundInfo;
    static inline bool s_InfoBuilt = false;
};

}  // namespace game
