#pragma once
// Plays keyframe clips on a node and its children: a named trigger ("Spot", "Win",
// "Like") starts the clip mapped to it from its first frame; the clip ends on its last key,
// holds it, and hands over to its `next` clip when it names one; a looping clip plays
// until stopped, or its `loops` rounds and then ends the same way. With speed 0 a clip
// can be scrubbed by normalised time (a collapsing header that follows a list).

#include <map>
#include <string>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Component.h"
#include "engine/Event.h"

namespace engine {

class Animator : public Component {
public:
    // Raised with the clip's name when a clip that does not loop reaches its end.
    Event<const std::string&> onClipFinished;

    void AddClip(AnimationClip clip);
    const AnimationClip* FindClip(const std::string& name) const;
    std::vector<std::string> ClipNames() const;
    // Maps a trigger to a clip; a trigger with no mapping plays the clip of its own name.
    void MapTrigger(const std::string& trigger, const std::string& clip);
    // The clip played when the animator starts.
    void SetDefaultClip(std::string name) { m_Default = std::move(name); }

    // Plays the trigger's clip from its start; an unknown trigger is logged and ignored.
    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger) { (void)trigger; }
    // Plays `clip` from `normalizedTime` (0..1 of its length) and applies that frame at once.
    bool Play(const std::string& clip, float normalizedTime = 0.0f);
    void Stop() { m_Playing = false; }
    // Plays the current clip (before the first one, the default clip) again from its start.
    bool Replay() { return Play(m_Current.empty() ? m_Default : m_Current); }

    float Speed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }
    bool UnscaledTime() const { return m_Unscaled; }
    void SetUnscaledTime(bool on) { m_Unscaled = on; }

    const std::string& CurrentClip() const { return m_Current; }
    bool IsPlaying() const { return m_Playing; }
    float ClipTime() const { return m_Time; }
    float NormalizedTime() const;

protected:
    void Start() override;
    void Update(const FrameTime& time) override;

private:
    struct Binding {
        const AnimationTrack* track;
        NodeRef node;
    };

    void Bind(const AnimationClip& clip);
    void Apply();
    static void ApplyTrack(Node& node, AnimProperty property, const AnimValue& v);

    std::map<std::string, AnimationClip> m_Clips;
    std::map<std::string, std::string> m_Triggers;
    std::string m_Default;
    std::string m_Current;
    const AnimationClip* m_Clip = nullptr;
    std::vector<Binding> m_Bindings;  // tracks of the current clip and their nodes
    float m_Time = 0.0f;
    int m_Round = 0;  // rounds of a looping clip played to their end
    float m_Speed = 1.0f;
    bool m_Unscaled = false;
    bool m_Playing = false;
};

}  // namespace engine
