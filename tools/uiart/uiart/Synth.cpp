/*
 * Renders a note sample by sample into a buffer lasting its length plus its release. For each
 * sample, glide and vibrato set the frequency, which advances two running phases; partials and
 * noise are then summed, low-passed and scaled by the envelope. The state is local to the call, so
 * equal voices give equal samples.
 */
#include "uiart/Synth.h"

#include <cmath>

namespace uiart {

namespace {

double Envelope(const Voice& v, double t) {
    double level;
    if (t < v.attack) {
        level = t / v.attack;
    } else {
        // Time is capped at the note's length, so the release fades from the level reached there.
        level =
            v.sustain + (1 - v.sustain) * std::exp(-(std::min(t, v.length) - v.attack) / v.decay);
    }
    if (t > v.length) {
        const double r = std::max(0.0, 1 - (t - v.length) / v.release);
        level *= r * r;
    }
    return level;
}

}  // namespace

AudioBuffer Synth::Render(const Voice& v) {
    const double total = v.length + v.release;
    AudioBuffer out(total);
    auto& s = out.Samples();
    const double dt = 1.0 / AudioBuffer::kRate;
    double phase = 0, modPhase = 0, lp = 0;
    uint32_t rng = v.seed * 2654435761u + 12345u;
    const double lpK = v.lowpass > 0 ? 1 - std::exp(-2 * M_PI * v.lowpass * dt) : 1;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = i * dt;
        double f = v.freq;
        if (v.freqEnd > 0) {
            const double k = std::min(1.0, t / v.glide);
            // Moves by equal ratios: halfway from 440 to 880 Hz is about 622 Hz, not 660.
            f = v.freq * std::pow(v.freqEnd / v.freq, k);
        }
        if (v.vibratoDepth > 0) {
            // Vibrato eases in so a note starts on pitch.
            const double depth = v.vibratoDepth * std::min(1.0, t / 0.25);
            f *= std::pow(2.0, depth * std::sin(2 * M_PI * v.vibratoHz * t) / 12.0);
        }
        // Summing steps keeps the wave continuous while f changes; computing it from t would make
        // it jump.
        phase += 2 * M_PI * f * dt;
        modPhase += 2 * M_PI * f * v.fmRatio * dt;
        const double fm =
            v.fmRatio > 0 ? v.fmIndex * std::exp(-t / v.fmDecay) * std::sin(modPhase) : 0;
        double x = 0;
        for (size_t k = 0; k < v.partials.size(); ++k) {
            if (v.partials[k] == 0) continue;
            x += v.partials[k] * std::sin((k + 1) * phase + fm);
        }
        if (v.noise > 0) {
            rng = rng * 1664525u + 1013904223u;
            // The top 24 bits, divided by 2^23 and shifted, span -1 up to just below 1.
            x += v.noise * ((rng >> 8) / 8388608.0 - 1.0);
        }
        lp += (x - lp) * lpK;
        s[i] = static_cast<float>(lp * Envelope(v, t));
    }
    return out;
}

double Synth::Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

}  // namespace uiart
