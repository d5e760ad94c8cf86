/*
 * Plays one clip at a time on the animator's node and the nodes it finds by path from there.
 * Starting a clip binds its tracks to nodes and applies the first sample; each update then moves
 * the time, applies the samples again and loops, ends or goes on to the next clip. Bindings point
 * into the tracks of the stored clip, so they must be rebuilt whenever that clip is replaced.
 */
#include "engine/Animator.h"

#include <cmath>

#include "engine/CanvasGroup.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/WidgetGraphics.h"

namespace engine {

void Animator::AddClip(AnimationClip clip) {
    // Copied because the move below may leave the clip's own name empty.
    const std::string name = clip.name;
    const bool replacingCurrent = m_Clip && m_Current == name;
    m_Clips[name] = std::move(clip);
    // The map keeps element addresses, but a replaced current clip has new tracks.
    if (replacingCurrent) {
        m_Clip = &m_Clips[name];
        // Time, round and playing state are kept, so a running clip carries on from the same
        // moment with its new tracks.
        Bind(*m_Clip);
    }
}

const AnimationClip* Animator::FindClip(const std::string& name) const {
    auto it = m_Clips.find(name);
    return it == m_Clips.end() ? nullptr : &it->second;
}

std::vector<std::string> Animator::ClipNames() const {
    std::vector<std::string> names;
    for (const auto& [name, clip] : m_Clips) names.push_back(name);
    return names;
}

void Animator::MapTrigger(const std::string& trigger, const std::string& clip) {
    m_Triggers[trigger] = clip;
}

void Animator::SetTrigger(const std::string& trigger) {
    auto it = m_Triggers.find(trigger);
    // A trigger that is not mapped is taken as the name of a clip.
    const std::string& clip = it == m_Triggers.end() ? trigger : it->second;
    if (Play(clip, 0.0f)) return;
    Log::Warning("Animator '" + GetNode().Path() + "': no clip for trigger \"" + trigger + "\"");
}

// An unknown name returns false and leaves the current clip running. A known one restarts even if
// it is already playing: 0.25 of a 4 s clip starts at 1 s. The sample is applied at once, without
// waiting for an update.
bool Animator::Play(const std::string& clip, float normalizedTime) {
    auto it = m_Clips.find(clip);
    if (it == m_Clips.end()) return false;
    m_Current = clip;
    m_Clip = &it->second;
    Bind(*m_Clip);
    m_Time = Clamp01(normalizedTime) * m_Clip->Length();
    m_Round = 0;
    m_Playing = true;
    Apply();
    return true;
}

float Animator::NormalizedTime() const {
    // A clip of length 0 counts as complete, which also avoids dividing by zero.
    if (!m_Clip || m_Clip->Length() <= 0.0f) return m_Clip ? 1.0f : 0.0f;
    return m_Time / m_Clip->Length();
}

void Animator::Start() {
    // A clip played before Start takes precedence over the default.
    if (m_Clip || m_Default.empty()) return;
    if (!Play(m_Default)) {
        Log::Warning("Animator '" + GetNode().Path() + "': default clip \"" + m_Default +
                     "\" does not exist");
    }
}

void Animator::Bind(const AnimationClip& clip) {
    m_Bindings.clear();
    for (const auto& track : clip.tracks) {
        Node* node = GetNode().Find(track.path);
        if (!node) {
            // One broken track must not stop the rest of the clip.
            Log::Warning("Animator '" + GetNode().Path() + "': clip \"" + clip.name +
                         "\" animates '" + track.path + "', which does not exist");
            continue;
        }
        // Keeps the track's address, so the clip passed in must be the one stored in the map, not
        // a temporary.
        m_Bindings.push_back({&track, node->Ref()});
    }
}

void Animator::Update(const FrameTime& time) {
    if (!m_Playing || !m_Clip) return;
    const float dt = (m_Unscaled ? time.unscaledDeltaTime : time.deltaTime) * m_Speed;
    if (dt == 0.0f) return;
    const float length = m_Clip->Length();
    m_Time += dt;
    if (m_Clip->loop && length > 0.0f) {
        // A clip with a number of rounds ends like one that does not loop after its last.
        if (m_Clip->loops > 0 && m_Time >= length) {
            // A long frame can finish several rounds: time 4.5 in a 2 s clip adds 2.
            m_Round += static_cast<int>(m_Time / length);
        }
        if (m_Clip->loops <= 0 || m_Round < m_Clip->loops || m_Time < 0.0f) {
            // With length 2, time 2.3 wraps to 0.3. When playing backwards, -0.5 stays -0.5 after
            // fmod and becomes 1.5 by adding the length.
            m_Time = std::fmod(m_Time, length);
            if (m_Time < 0.0f) m_Time += length;
            Apply();
            return;
        }
    }
    if (m_Time < length && m_Time >= 0.0f) {
        Apply();
        return;
    }
    // The end: the last frame exactly, then the follow-up clip if there is one.
    m_Time = m_Time < 0.0f ? 0.0f : length;
    Apply();
    // Cleared before the event so that a listener's own Play can be noticed afterwards.
    m_Playing = false;
    // Both names are copied because a listener may start or replace clips.
    const std::string finished = m_Current;
    const std::string next = m_Clip->next;
    onClipFinished.Invoke(finished);
    // The follow-up starts only if no listener has switched to another clip or restarted this one.
    if (!next.empty() && m_Current == finished && !m_Playing) Play(next);
}

void Animator::Apply() {
    for (const auto& binding : m_Bindings) {
        Node* node = binding.node.Get();
        if (!node) continue;
        ApplyTrack(*node, binding.track->property, binding.track->Sample(m_Time));
    }
}

void Animator::ApplyTrack(Node& node, AnimProperty property, const AnimValue& v) {
    RectTransform& rt = node.Transform();
    switch (property) {
        case AnimProperty::Position:
            rt.SetAnchoredPosition({v[0], v[1]});
            return;
        case AnimProperty::Scale:
            rt.SetLocalScale(Vec2{v[0], v[1]});
            return;
        case AnimProperty::Rotation:
            rt.SetLocalRotation(v[0]);
            return;
        case AnimProperty::Active:
            node.SetActive(v[0] >= 0.5f);
            return;
        case AnimProperty::Color:
            WidgetGraphics::SetColor(node, {v[0], v[1], v[2], v[3]});
            return;
        case AnimProperty::Alpha: {
            if (auto* group = node.GetComponent<CanvasGroup>()) {
                group->SetAlpha(v[0]);
                return;
            }
            Color c;
            if (WidgetGraphics::GetColor(node, c))
                WidgetGraphics::SetColor(node, c.WithAlpha(v[0]));
            return;
        }
    }
}

}  // namespace engine
