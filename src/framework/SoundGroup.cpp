/*
 * Keeps a group's settings and passes volume and mute on to the engine's mixer group of the same
 * name, so both sides agree after each change.
 */
#include "framework/SoundGroup.h"

#include <algorithm>

#include "engine/Audio.h"

namespace framework {

// A streamed group gets one agent whatever agentCount says; otherwise 0 or less becomes 1. The
// mixer group is added before its volume and mute are set by name.
SoundGroup::SoundGroup(engine::Audio& audio, std::string name,
                       bool avoidBeingReplacedBySamePriority, bool mute, float volume,
                       int agentCount, bool streamed)
    : m_Audio(audio),
      m_Name(std::move(name)),
      m_AvoidBeingReplacedBySamePriority(avoidBeingReplacedBySamePriority),
      m_Mute(mute),
      m_Volume(std::clamp(volume, 0.0f, 1.0f)),
      m_AgentCount(streamed ? 1 : std::max(1, agentCount)),
      m_Streamed(streamed) {
    m_Audio.AddGroup(m_Name);
    m_Audio.SetGroupVolume(m_Name, m_Volume);
    m_Audio.SetGroupMuted(m_Name, m_Mute);
}

void SoundGroup::SetMute(bool mute) {
    m_Mute = mute;
    m_Audio.SetGroupMuted(m_Name, mute);
}

void SoundGroup::SetVolume(float volume) {
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    m_Audio.SetGroupVolume(m_Name, m_Volume);
}

}  // namespace framework
