#pragma once
#include <cstdint>

#include "uiart/Synth.h"

namespace uiart {

// The small orchestra the sounds and the music share, so effects and music sit in the same
// soft, bright, toy-like colour. Notes are MIDI numbers; lengths in seconds.
class Instruments {
public:
    static Voice Bell(double note, double length);    // glassy chime: finds, rewards
    static Voice EPiano(double note, double length);  // warm keys: music chords
    static Voice Pad(double note, double length);     // slow soft bed under the music
    static Voice Bass(double note, double length);    // round plucked bass
    static Voice Marimba(double note);                // wooden mallet: game music
    static Voice Shaker(uint32_t seed);               // soft noise tick for rhythm
    static Voice Flute(double note, double length);   // breathy lead melody
};

}  // namespace uiart
