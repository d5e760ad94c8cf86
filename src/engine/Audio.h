#pragma once
// The audio device: one music stream and a limited set of effect channels on SDL2_mixer,
// named groups with their own volume and mute, fades, and a global pause for when the
// application goes to the background.
//
// The device opens lazily on the first play. Without a usable device (no sound card, a
// driver that fails to open) everything keeps working silently: plays return ids (a one-
// shot effect counts as playing until the next Update), volumes, mutes and pauses are
// tracked, and the failure is logged once.
//
// Volume of a sound = its play volume × its group's volume (0 while the group is muted) ×
// its fade factor. A muted group's sounds keep playing at volume 0, so a loop or the music
// comes back in place when the group is unmuted. Fades run on the real clock in Update(),
// which the frame loop calls every frame. Priorities: a lower number is more important.
// When every effect channel is busy, a new sound takes the channel of the least important
// playing sound whose priority number is at least its own (the oldest of equals);
// otherwise it is not played (id 0).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/FrameTime.h"

namespace engine {

// Identifies one playing sound; 0 is "none". Ids are never reused within a process.
using SoundId = std::uint32_t;

class Audio {
public:
    static constexpr const char* kMusicGroup = "Music";
    static constexpr const char* kSoundGroup = "Sound";
    static constexpr const char* kUISoundGroup = "UISound";
    static constexpr int kDefaultPriority = 128;
    static constexpr int kDefaultChannels = 16;

    struct PlayParams {
        std::string group = kSoundGroup;
        float volume = 1.0f;  // within the group, 0..1
        bool loop = false;
        int priority = kDefaultPriority;
        float fadeInSeconds = 0.0f;
    };

    struct MusicParams {
        std::string group = kMusicGroup;
        float volume = 1.0f;
        bool loop = true;
        float fadeInSeconds = 0.0f;
    };

    // The groups "Music", "Sound" and "UISound" exist from the start, at volume 1, unmuted.
    Audio();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Opens the device if not yet tried; true when a real device is open.
    bool Open();
    bool IsDeviceOpen() const { return m_DeviceOpen; }
    // Runs without a device from now on (headless apps): everything works silently and
    // no device is ever opened.
    void DisableDevice() {
        m_OpenTried = true;
        m_DeviceOpen = false;
        m_FailureLogged = true;
    }
    // Closes the device (sounds stop); the next play opens it again.
    void Close();

    std::shared_ptr<AudioClip> LoadClip(const std::string& path);
    std::shared_ptr<AudioClip> LoadClip(std::vector<std::uint8_t> bytes, std::string name);

    // Starts `clip` as the music, stopping any music playing. 0 for a null clip or an
    // unknown group.
    SoundId PlayMusic(std::shared_ptr<AudioClip> clip, const MusicParams& params);
    SoundId PlayMusic(std::shared_ptr<AudioClip> clip) { return PlayMusic(std::move(clip), {}); }
    // Stops the music, at once or fading out over `fadeOutSeconds`.
    void StopMusic(float fadeOutSeconds = 0.0f);
    // The id of the music playing (0 when none).
    SoundId MusicId() const;

    // Plays an effect. 0 for a null clip, an unknown group or no free channel.
    SoundId Play(std::shared_ptr<AudioClip> clip, const PlayParams& params);
    SoundId Play(std::shared_ptr<AudioClip> clip) { return Play(std::move(clip), PlayParams{}); }

    // Stops a sound (music or effect), at once or fading out. False for an unknown id.
    bool Stop(SoundId id, float fadeOutSeconds = 0.0f);
    void StopAll();
    bool Pause(SoundId id);
    bool Resume(SoundId id);
    // True while the sound exists: playing, paused or fading.
    bool IsPlaying(SoundId id) const;
    bool IsPaused(SoundId id) const;
    bool SetVolume(SoundId id, float volume);
    // The sound's volume as sent to the mixer, 0..1; nullopt for an unknown id.
    std::optional<float> EffectiveVolume(SoundId id) const;
    // Number of effects and music playing.
    int PlayingCount() const;

    // Groups by name. Adding an existing group does nothing.
    void AddGroup(std::string_view name);
    bool HasGroup(std::string_view name) const;
    std::vector<std::string> GroupNames() const;
    // False (and nothing changes) for an unknown group.
    bool SetGroupVolume(std::string_view name, float volume);
    bool SetGroupMuted(std::string_view name, bool muted);
    // nullopt for an unknown group.
    std::optional<float> GroupVolume(std::string_view name) const;
    std::optional<bool> IsGroupMuted(std::string_view name) const;

    // Pauses every sound and freezes fades (application in the background); ResumeAll
    // resumes what PauseAll paused, leaving individually paused sounds paused.
    void PauseAll();
    void ResumeAll();
    bool IsAllPaused() const { return m_AllPaused; }

    // Effect channels available (at least 1).
    void SetChannelLimit(int channels);
    int ChannelLimit() const { return m_ChannelLimit; }

    // Runs fades and forgets sounds that finished.
    void Update(const FrameTime& frame);

private:
    struct Group;
    struct Voice;

    Group* FindGroup(std::string_view name);
    const Group* FindGroup(std::string_view name) const;
    Voice* FindVoice(SoundId id);
    const Voice* FindVoice(SoundId id) const;
    int ChooseChannel(int priority);
    float ComputeVolume(const Voice& voice) const;
    void PushVolume(const Voice& voice);
    void PushGroupVolumes(const Group& group);
    void EndVoice(std::size_t index);
    void CollectFinished();
    bool PauseVoice(Voice& voice, bool paused);

    std::vector<Group> m_Groups;
    std::vector<Voice> m_Voices;
    SoundId m_NextId = 0;
    int m_ChannelLimit = kDefaultChannels;
    bool m_DeviceOpen = false;
    bool m_OpenTried = false;
    bool m_OwnsSubsystem = false;
    bool m_AllPaused = false;
    bool m_FailureLogged = false;
    std::uint64_t m_PlayCounter = 0;
};

}  // namespace engine
