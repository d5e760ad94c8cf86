/*
 * Fills in Voice settings for a set of instruments; no sound is produced here. Each method starts
 * from a fresh Voice and sets only what gives the instrument its character, so any other field
 * keeps the default from Voice. The result goes to Synth::Render, as Score::Play does for the
 * music.
 */
#include "uiart/Instruments.h"

namespace uiart {

Voice Instruments::Bell(double note, double length) {
    Voice v;
    v.freq = Synth::Midi(note);
    v.length = length;
    v.attack = 0.002;
    // The decay follows the length, so longer bells ring out more slowly: 0.9 seconds gives a
    // decay of 0.405.
    v.decay = length * 0.45;
    v.release = 0.15;
    v.partials = {1.0, 0.0, 0.18, 0.0, 0.06};
    v.fmRatio = 1.0;
    v.fmIndex = 1.6;
    v.fmDecay = 0.06;
    v.lowpass = 9000;
    return v;
}

Voice Instruments::EPiano(double note, double length) {
    Voice v;
    v.freq = Synth::Midi(note);
    v.length = length;
    v.attack = 0.004;
    v.decay = 0.55;
    v.sustain = 0.18;
    v.release = 0.35;
    v.partials = {1.0, 0.32, 0.08, 0.04};
    v.fmRatio = 1.0;
    v.fmIndex = 1.0;
    v.fmDecay = 0.12;
    v.lowpass = 4200;
    return v;
}

Voice Instruments::Pad(double note, double length) {
    Voice v;
    v.freq = Synth::Midi(note);
    v.length = length;
    v.attack = 0.6;
    v.decay = 2.0;
    v.sustain = 0.7;
    v.release = 0.9;
    v.partials = {1.0, 0.35, 0.2, 0.1, 0.05};
    v.vibratoHz = 4.5;
    v.vibratoDepth = 0.06;
    v.lowpass = 1500;
    return v;
}

Voice Instruments::Bass(double note, double length) {
    Voice v;
    v.freq = Synth::Midi(note);
    v.length = length;
    v.attack = 0.006;
    v.decay = 0.35;
    v.sustain = 0.35;
    v.release = 0.12;
    v.partials = {1.0, 0.45, 0.12};
    v.lowpass = 900;
    return v;
}

Voice Instruments::Marimba(double note) {
    Voice v;
    v.freq = Synth::Midi(note);
    // The length is fixed, whatever the tempo. In the game music an eighth lasts 0.3 seconds, so
    // neighbouring notes overlap.
    v.length = 0.5;
    v.attack = 0.002;
    v.decay = 0.16;
    v.release = 0.1;
    v.partials = {1.0, 0.0, 0.0, 0.22};
    v.fmRatio = 4.0;
    v.fmIndex = 0.8;
    v.fmDecay = 0.02;
    v.lowpass = 5000;
    return v;
}

Voice Instruments::Shaker(uint32_t seed) {
    Voice v;
    v.freq = 100;
    v.length = 0.03;
    v.attack = 0.004;
    v.decay = 0.02;
    v.release = 0.03;
    // The only partial is silent, which leaves the noise to carry the sound.
    v.partials = {0.0};
    v.noise = 1.0;
    v.lowpass = 7000;
    // The caller chooses the seed; Rhythm passes a different one for every tick.
    v.seed = seed;
    return v;
}

Voice Instruments::Flute(double note, double length) {
    Voice v;
    v.freq = Synth::Midi(note);
    v.length = length;
    v.attack = 0.05;
    v.decay = 0.8;
    v.sustain = 0.65;
    v.release = 0.2;
    v.partials = {1.0, 0.25, 0.08};
    v.vibratoHz = 5.2;
    v.vibratoDepth = 0.12;
    v.noise = 0.03;
    v.lowpass = 3200;
    return v;
}

}  // namespace uiart
