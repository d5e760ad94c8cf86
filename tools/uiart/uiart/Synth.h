#pragma once
#include <cstdint>
#include <vector>

#include "uiart/AudioBuffer.h"

namespace uiart {

// One synthesised note: additive partials, optional FM brightness, a pitch glide, vibrato,
// a breath of noise and a one-pole low-pass, shaped by an attack-decay-sustain-release
// envelope. Every sound of the game is a mix of these.
struct Voice {
    double freq = 440;
    double freqEnd = 0;   // glide target, 0 for a steady pitch
    double glide = 0.05;  // seconds to reach freqEnd
    double length = 0.3;  // seconds until release
    double attack = 0.005;
    double decay = 0.2;  // time constant of the fall towards sustain
    double sustain = 0.0;
    double release = 0.1;
    std::vector<double> partials{1.0};  // amplitude of harmonic 1, 2, 3 …
    double fmRatio = 0;                 // modulator frequency / carrier frequency, 0 for none
    double fmIndex = 0;
    double fmDecay = 0.1;  // time constant of the modulation index
    double vibratoHz = 0;
    double vibratoDepth = 0;  // semitones
    double noise = 0;         // white noise mixed in, follows the envelope
    double lowpass = 0;       // Hz, 0 for none
    uint32_t seed = 1;        // noise generator seed, fixed for determinism
};

class Synth {
public:
    static AudioBuffer Render(const Voice& v);
    // Frequency of a MIDI note number (69 = A4 = 440 Hz).
    static double Midi(double note);
};

}  // namespace uiart
