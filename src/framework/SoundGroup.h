#pragma once
// A named group of sounds with its own volume and mute and a fixed number of agents (sounds
// that may play at once). When every agent is busy, a new sound takes the agent of the
// least important one of lower priority, or of equal priority unless the group avoids
// being replaced by the same priority; otherwise the new sound is not played.

#include <string>

namespace engine {
class Audio;
}

namespace framework {

class SoundGroup {
public:
    SoundGroup(engine::Audio& audio, std::string name, bool avoidBeingReplacedBySamePriority,
               bool mute, float volume, int agentCount, bool streamed);
    SoundGroup(const SoundGroup&) = delete;
    SoundGroup& operator=(const SoundGroup&) = delete;

    const std::string& Name() const { return m_Name; }
    bool AvoidBeingReplacedBySamePriority() const { return m_AvoidBeingReplacedBySamePriority; }
    void SetAvoidBeingReplacedBySamePriority(bool value) {
        m_AvoidBeingReplacedBySamePriority = value;
    }
    bool Mute() const { return m_Mute; }
    void SetMute(bool mute);
    float Volume() const { return m_Volume; }
    // Clamped to 0..1.
    void SetVolume(float volume);
    int SoundAgentCount() const { return m_AgentCount; }
    // A streamed group plays its one sound as the music stream (long tracks).
    bool Streamed() const { return m_Streamed; }

private:
    engine::Audio& m_Audio;
    std::string m_Name;
    bool m_AvoidBeingReplacedBySamePriority;
    bool m_Mute;
    float m_Volume;
    int m_AgentCount;
    bool m_Streamed;
};

}  // namespace framework
