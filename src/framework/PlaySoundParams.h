#pragma once
// How one sound plays: its priority inside its group (higher wins an agent), loop, its
// volume inside the group, and the fade-in.

namespace framework {

struct PlaySoundParams {
    int priority = 0;
    bool loop = false;
    float volumeInSoundGroup = 1.0f;  // 0..1
    float fadeInSeconds = 0.0f;
    // Start offset in seconds. The mixer starts sounds at their beginning; a non-zero
    // value is logged and ignored.
    float time = 0.0f;
};

}  // namespace framework
