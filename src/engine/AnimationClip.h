#pragma once
// A keyframe clip: tracks of one property of one node (found by child path from the
// animator's node) sampled at a time. Clips are data, read from templates; the Animator
// binds their tracks to nodes and applies the samples.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// What a track drives on its node.
enum class AnimProperty : std::uint8_t {
    Position,  // anchored position (x, y)
    Scale,     // local scale (x, y)
    Rotation,  // degrees about z
    Alpha,     // canvas-group alpha, else the graphic's colour alpha
    Color,     // the graphic's colour (r, g, b, a)
    Active,    // active flag; always stepped
};

const char* ToString(AnimProperty property);
std::optional<AnimProperty> AnimPropertyFromString(std::string_view name);
// Number of float channels a property carries.
int ChannelCount(AnimProperty property);

// How a segment moves from its key to the next.
enum class KeyEase : std::uint8_t { Linear, Step, Smooth, EaseIn, EaseOut, OutBack };

std::optional<KeyEase> KeyEaseFromString(std::string_view name);
float ApplyKeyEase(KeyEase ease, float t);

using AnimValue = std::array<float, 4>;

struct Keyframe {
    float time = 0.0f;
    AnimValue value{};
    std::optional<KeyEase> ease;  // the segment's own ease; the track's when unset
};

// One property of one node over time.
struct AnimationTrack {
    std::string path;  // child path from the animator's node; empty for the node itself
    AnimProperty property = AnimProperty::Position;
    KeyEase ease = KeyEase::Linear;
    std::vector<Keyframe> keys;  // sorted by time, at least one

    AnimValue Sample(float time) const;
};

// A named set of tracks played together by an Animator.
class AnimationClip {
public:
    std::string name;
    bool loop = false;
    // With `loop`: how many rounds it plays before it holds its last frame and finishes
    // (0: it loops until stopped). A hint that pulses a few times and then keeps still
    // lets a window left alone stop drawing.
    int loops = 0;
    // Clip to play when this one ends (not looping); empty to hold the last frame.
    std::string next;
    std::vector<AnimationTrack> tracks;

    // The time of the last key of any track; 0 for an empty clip.
    float Length() const;

    // Reads a clip from its template form. On failure returns nullopt and sets `error` to
    // what is wrong, naming the track ("track 2 (Ring/alpha): key 1 is not a number").
    static std::optional<AnimationClip> FromJson(const std::string& name, const nlohmann::json& j,
                                                 std::string& error);
};

}  // namespace engine
