#pragma once
#include <optional>
#include <string>
#include <vector>

#include "uiart/AudioBuffer.h"

namespace uiart {

// The game's sounds by asset name: click, miss, ten rising find chimes, win, fail, reward,
// camera shutter and the two music loops. Every sound is made from fixed notes and seeds,
// so the same build always gives the same samples.
class SoundRecipes {
public:
    static std::optional<AudioBuffer> Make(const std::string& assetName);
    static std::vector<std::string> Names();
    // MIDI note of the n-th find chime (1-based): a rising major pentatonic run.
    static double FindNote(int n);
    // Whether the asset is a loop (music) rather than a one-shot effect.
    static bool IsMusic(const std::string& assetName);
};

}  // namespace uiart
