#pragma once
#include "uiart/AudioBuffer.h"

namespace uiart {

// The two music loops. Each is a twelve-bar chord cycle played by pad, keys or marimba,
// bass, a soft shaker and a light melody; notes ringing past the end continue at the start,
// so the loop has no seam.
class MusicComposer {
public:
    static AudioBuffer Home();  // warm and cheerful, F major, 92 bpm (about 31 s)
    static AudioBuffer Game();  // calm and unobtrusive for concentrating, C major, 100 bpm
};

}  // namespace uiart
