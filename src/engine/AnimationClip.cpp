/*
 * Turns the JSON form of a clip into tracks of timed keys and computes a track's value at a given
 * time. Reading goes from the clip to its tracks, then to their keys, values and eases. Each level
 * that fails puts its own position in front of the message from below, and the first failure drops
 * the whole clip. Sampling searches the keys by time and relies on the order checked while
 * reading.
 */
#include "engine/AnimationClip.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/TemplateValues.h"

namespace engine {
namespace {

// Rounds a clip may ask for; more is a typing error, not a hint that should run for days.
constexpr std::int64_t kMaxLoops = 10000;

struct PropertyName {
    AnimProperty property;
    const char* name;
    int channels;
};

// Names are looked up here in both directions, and channel counts too. A property without a row
// could not be read from a template, would print as "?" and would count 0 channels.
constexpr PropertyName kProperties[] = {
    {AnimProperty::Position, "position", 2}, {AnimProperty::Scale, "scale", 2},
    {AnimProperty::Rotation, "rotation", 1}, {AnimProperty::Alpha, "alpha", 1},
    {AnimProperty::Color, "color", 4},       {AnimProperty::Active, "active", 1},
};

struct EaseName {
    KeyEase ease;
    const char* name;
};

constexpr EaseName kEases[] = {
    {KeyEase::Linear, "linear"}, {KeyEase::Step, "step"},       {KeyEase::Smooth, "smooth"},
    {KeyEase::EaseIn, "easeIn"}, {KeyEase::EaseOut, "easeOut"}, {KeyEase::OutBack, "outBack"},
};

// Channels the property does not use stay 0, so sampling can blend all four without knowing the
// property.
bool ReadValue(AnimProperty property, const nlohmann::json& j, AnimValue& out, std::string& error) {
    out = {0, 0, 0, 0};
    switch (property) {
        case AnimProperty::Position:
        case AnimProperty::Scale: {
            Vec2 v;
            // A uniform scale may be written as one number.
            if (!TemplateValues::ReadVec2(j, v, error, property == AnimProperty::Scale))
                return false;
            out = {v.x, v.y, 0, 0};
            return true;
        }
        case AnimProperty::Rotation:
        case AnimProperty::Alpha:
            return TemplateValues::ReadFloat(j, out[0], error);
        case AnimProperty::Color: {
            Color c;
            if (!TemplateValues::ReadColor(j, c, error)) return false;
            out = {c.r, c.g, c.b, c.a};
            return true;
        }
        case AnimProperty::Active: {
            bool on = false;
            if (!TemplateValues::ReadBool(j, on, error)) return false;
            // A flag is kept as 1 or 0 to fit the float channels; the Animator turns it back with
            // a threshold of 0.5.
            out[0] = on ? 1.0f : 0.0f;
            return true;
        }
    }
    return false;
}

bool ReadEase(const nlohmann::json& j, KeyEase& out, std::string& error) {
    std::string name;
    if (!TemplateValues::ReadString(j, name, error)) return false;
    const auto ease = KeyEaseFromString(name);
    if (!ease) {
        error = "unknown ease \"" + name + "\" (linear, step, smooth, easeIn, easeOut, outBack)";
        return false;
    }
    out = *ease;
    return true;
}

// A key is [time, value] or [time, value, ease].
bool ReadKey(AnimProperty property, const nlohmann::json& j, Keyframe& key, std::string& error) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3) {
        error = "expected [time, value] or [time, value, ease]";
        return false;
    }
    if (!TemplateValues::ReadFloat(j[0], key.time, error)) {
        error = "time: " + error;
        return false;
    }
    if (key.time < 0.0f) {
        error = "time must not be negative";
        return false;
    }
    if (!ReadValue(property, j[1], key.value, error)) {
        error = std::string("value: ") + error;
        return false;
    }
    // Without a third element the key's ease stays unset, which makes sampling fall back to the
    // track's ease.
    if (j.size() == 3) {
        KeyEase ease = KeyEase::Linear;
        if (!ReadEase(j[2], ease, error)) return false;
        key.ease = ease;
    }
    return true;
}

bool ReadTrack(const nlohmann::json& j, AnimationTrack& track, std::string& error) {
    if (!j.is_object()) {
        error = "expected an object";
        return false;
    }
    if (j.contains("path") && !TemplateValues::ReadString(j["path"], track.path, error)) {
        error = "path: " + error;
        return false;
    }
    std::string propertyName;
    if (!j.contains("property") ||
        !TemplateValues::ReadString(j["property"], propertyName, error)) {
        error = "needs a \"property\" (position, scale, rotation, alpha, color, active)";
        return false;
    }
    const auto property = AnimPropertyFromString(propertyName);
    if (!property) {
        error = "unknown property \"" + propertyName +
                "\" (position, scale, rotation, alpha, color, active)";
        return false;
    }
    track.property = *property;
    // The default depends on the property, so it is set after the property is known and before an
    // "ease" in the template replaces it. With keys 0 at 0 s and 1 at 2 s, a stepped flag switches
    // at 2 s; a linear one would pass the 0.5 threshold at 1 s already.
    track.ease = track.property == AnimProperty::Active ? KeyEase::Step : KeyEase::Linear;
    if (j.contains("ease") && !ReadEase(j["ease"], track.ease, error)) return false;
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) {
        error = "needs a non-empty \"keys\" array";
        return false;
    }
    for (std::size_t i = 0; i < j["keys"].size(); ++i) {
        Keyframe key;
        if (!ReadKey(track.property, j["keys"][i], key, error)) {
            error = "key " + std::to_string(i) + ": " + error;
            return false;
        }
        // Equal times are allowed and make a jump: with keys at 0, 1, 1 and 2 s, the value runs
        // towards the second key and takes that of the third at exactly 1 s. A decreasing time
        // would break the binary search in Sample and the use of the last key as the track's end.
        if (!track.keys.empty() && key.time < track.keys.back().time) {
            error = "key " + std::to_string(i) + ": times must not decrease";
            return false;
        }
        track.keys.push_back(key);
    }
    return true;
}

}  // namespace

const char* ToString(AnimProperty property) {
    for (const auto& p : kProperties) {
        if (p.property == property) return p.name;
    }
    return "?";
}

std::optional<AnimProperty> AnimPropertyFromString(std::string_view name) {
    for (const auto& p : kProperties) {
        if (name == p.name) return p.property;
    }
    // A second spelling accepted on reading only; ToString gives "color".
    if (name == "colour") return AnimProperty::Color;
    return std::nullopt;
}

int ChannelCount(AnimProperty property) {
    for (const auto& p : kProperties) {
        if (p.property == property) return p.channels;
    }
    return 0;
}

std::optional<KeyEase> KeyEaseFromString(std::string_view name) {
    for (const auto& e : kEases) {
        if (name == e.name) return e.ease;
    }
    return std::nullopt;
}

float ApplyKeyEase(KeyEase ease, float t) {
    // Clamping first pins every curve to its end values outside 0 to 1.
    t = Clamp01(t);
    switch (ease) {
        case KeyEase::Linear:
            return t;
        case KeyEase::Step:
            // Holds the start value for the whole segment and changes only when its end is
            // reached.
            return t >= 1.0f ? 1.0f : 0.0f;
        case KeyEase::Smooth:
            // Flat at both ends: 0.25 gives 0.15625 and 0.5 gives 0.5.
            return t * t * (3.0f - 2.0f * t);
        case KeyEase::EaseIn:
            return t * t * t;
        case KeyEase::EaseOut: {
            const float u = 1.0f - t;
            // The mirror image of EaseIn: at 0.5 this gives 0.875 where EaseIn gives 0.125.
            return 1.0f - u * u * u;
        }
        case KeyEase::OutBack: {
            // Overshoots by about 10 % before settling, the usual "pop" of a badge.
            constexpr float c1 = 1.70158f;
            // One more than c1 makes the curve start at 0: there u is -1 and the result is 1 - c3
            // + c1.
            constexpr float c3 = c1 + 1.0f;
            const float u = t - 1.0f;
            // The result can exceed 1, for example about 1.088 at t = 0.5, so a sampled value may
            // go past the next key's value before it comes back.
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

// Before the first key and after the last the value is held; a track without keys gives zeros.
AnimValue AnimationTrack::Sample(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    // Past these two checks the time lies strictly between the first and last key, so the search
    // below finds neither the first key nor the end, and both neighbours exist.
    if (time >= keys.back().time) return keys.back().value;
    // First key strictly after `time`; the segment runs from the key before it.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *after;
    const Keyframe& a = *(after - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    // A segment uses the ease of the key it starts from, so an ease on the last key has no effect.
    // With keys [0, 0], [2, 10, easeIn] and [4, 20], time 3 is halfway through the second segment:
    // 0.5 eases to 0.125 and the value is 10 + 10 * 0.125 = 11.25.
    const float t = ApplyKeyEase(a.ease.value_or(ease), (time - a.time) / span);
    AnimValue out{};
    for (int i = 0; i < 4; ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * t;
    return out;
}

// Keys are sorted, so each track's last key is its latest. Shorter tracks hold their last value
// until the longest one ends.
float AnimationClip::Length() const {
    float length = 0.0f;
    for (const auto& track : tracks) {
        if (!track.keys.empty()) length = std::max(length, track.keys.back().time);
    }
    return length;
}

std::optional<AnimationClip> AnimationClip::FromJson(const std::string& name,
                                                     const nlohmann::json& j, std::string& error) {
    if (!j.is_object()) {
        error = "expected an object with \"tracks\"";
        return std::nullopt;
    }
    AnimationClip clip;
    clip.name = name;
    if (j.contains("loop") && !TemplateValues::ReadBool(j["loop"], clip.loop, error)) {
        error = "loop: " + error;
        return std::nullopt;
    }
    if (j.contains("loops")) {
        const nlohmann::json& loops = j["loops"];
        // The type is tested first because get throws on a value that is not a number. Comparing
        // in 64 bits keeps a huge number from being cut down to one that looks valid; after the
        // check it fits an int.
        if (!loops.is_number_integer() || loops.get<std::int64_t>() < 1 ||
            loops.get<std::int64_t>() > kMaxLoops) {
            error = "loops: expected a whole number from 1 to " + std::to_string(kMaxLoops);
            return std::nullopt;
        }
        // Needs "loop" to have been read already. Without it the count would have no effect, so it
        // is refused.
        if (!clip.loop) {
            error = "loops: only a clip with \"loop\": true plays rounds";
            return std::nullopt;
        }
        clip.loops = loops.get<int>();
    }
    if (j.contains("next") && !TemplateValues::ReadString(j["next"], clip.next, error)) {
        error = "next: " + error;
        return std::nullopt;
    }
    if (!j.contains("tracks") || !j["tracks"].is_array()) {
        error = "needs a \"tracks\" array";
        return std::nullopt;
    }
    const auto& tracks = j["tracks"];
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        AnimationTrack track;
        if (!ReadTrack(tracks[i], track, error)) {
            // The label is built from the JSON, not from the track, which may be only partly
            // filled when reading fails. A full message looks like "track 2 (Ring/alpha): key 1:
            // time must not be negative".
            std::string label = "track " + std::to_string(i);
            if (tracks[i].is_object() && tracks[i].contains("property") &&
                tracks[i]["property"].is_string()) {
                label += " (" + tracks[i].value("path", std::string()) + "/" +
                         tracks[i]["property"].get<std::string>() + ")";
            }
            error = label + ": " + error;
            return std::nullopt;
        }
        clip.tracks.push_back(std::move(track));
    }
    // A misspelt field such as "lop" would otherwise be ignored silently. This check comes last,
    // so errors in known fields are reported first.
    const std::vector<std::string> allowed = {"loop", "loops", "next", "tracks"};
    for (const auto& [key, value] : j.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            error = "unknown field \"" + key + "\"";
            return std::nullopt;
        }
    }
    return clip;
}

}  // namespace engine
