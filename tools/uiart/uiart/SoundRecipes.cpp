/*
 * Maps an asset name to samples built from layered synth voices. Each effect recipe shapes a few
 * voices, renders them and mixes them into one buffer at fixed offsets and gains, and Make
 * finishes the result; the two music names go to MusicComposer instead. Names, Make and FindNote
 * each hold the range 1 to 10 for the find chimes, so they have to change together.
 */
#include "uiart/SoundRecipes.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "uiart/Instruments.h"
#include "uiart/MusicComposer.h"

namespace uiart {

namespace {

// A fast drop from 1250 to 620 gives the body, and a much shorter, quieter shaker hit at the same
// moment gives the start its edge.
AudioBuffer Click() {
    Voice pop;
    pop.freq = 1250;
    pop.freqEnd = 620;
    pop.glide = 0.03;
    pop.length = 0.02;
    pop.attack = 0.001;
    pop.decay = 0.025;
    pop.release = 0.05;
    pop.partials = {1.0, 0.2};
    AudioBuffer out = Synth::Render(pop);
    Voice tick = Instruments::Shaker(7);
    tick.length = 0.004;
    tick.release = 0.01;
    out.Mix(Synth::Render(tick), 0, 0.25);
    return out;
}

AudioBuffer Miss() {
    // A soft cartoon "bonk-bonk", falling: wrong, but never harsh.
    AudioBuffer out;
    const std::array<double, 2> notes{64, 58};
    for (size_t i = 0; i < notes.size(); ++i) {
        Voice v;
        // Each note slides down 1.4 semitones: the first from 64.6 to 63.2, the second from 58.6
        // to 57.2.
        v.freq = Synth::Midi(notes[i] + 0.6);
        v.freqEnd = Synth::Midi(notes[i] - 0.8);
        v.glide = 0.12;
        v.length = 0.11;
        v.attack = 0.003;
        v.decay = 0.09;
        v.sustain = 0.3;
        v.release = 0.12;
        v.partials = {1.0, 0.0, 0.33, 0.0, 0.18, 0.0, 0.1};
        v.lowpass = 1800;
        out.Mix(Synth::Render(v), i * 0.13, 1.0);
    }
    return out;
}

AudioBuffer Find(int n) {
    // For n = 1 the strike is note 72 and the sparkle 84.
    const double note = SoundRecipes::FindNote(n);
    AudioBuffer out = Synth::Render(Instruments::Bell(note, 0.42));
    // A quiet octave sparkle just after the strike makes each find feel rewarding.
    Voice sparkle = Instruments::Bell(note + 12, 0.16);
    sparkle.fmIndex = 0.6;
    out.Mix(Synth::Render(sparkle), 0.045, 0.22);
    return out;
}

AudioBuffer Win() {
    AudioBuffer out;
    const std::array<double, 4> run{72, 76, 79, 84};
    for (size_t i = 0; i < run.size(); ++i) {
        out.Mix(Synth::Render(Instruments::Bell(run[i], 0.35)), i * 0.11, 0.8);
    }
    // The chord lands one step after the last note of the run: 4 x 0.11 = 0.44. The pad enters 0.2
    // earlier, at 0.24, to lead into it, so a shorter run must still leave chordAt at 0.2 or more.
    // The glitter notes start from 0.52 to 0.97.
    const double chordAt = run.size() * 0.11;
    for (double note : {72.0, 76.0, 79.0, 84.0}) {
        out.Mix(Synth::Render(Instruments::EPiano(note, 0.9)), chordAt, 0.45);
        out.Mix(Synth::Render(Instruments::Pad(note - 12, 0.9)), chordAt - 0.2, 0.18);
    }
    const std::array<double, 6> glitter{96, 91, 100, 93, 98, 103};
    for (size_t i = 0; i < glitter.size(); ++i) {
        out.Mix(Synth::Render(Instruments::Bell(glitter[i], 0.18)), chordAt + 0.08 + i * 0.09,
                0.16);
    }
    return out;
}

AudioBuffer Fail() {
    // Three sighing steps down, the last one held with a slow wobble.
    AudioBuffer out;
    const std::array<double, 4> notes{67, 66, 65, 64};
    for (size_t i = 0; i < notes.size(); ++i) {
        // Only the fourth note, starting at 1.02, is long and has vibrato. Every note also sinks
        // by 0.4 semitones over its glide.
        const bool last = i + 1 == notes.size();
        Voice v = Instruments::Flute(notes[i] - 12, last ? 0.9 : 0.26);
        v.partials = {1.0, 0.5, 0.3, 0.15, 0.08};
        v.lowpass = 1400;
        v.vibratoHz = last ? 5.5 : 0;
        v.vibratoDepth = last ? 0.35 : 0;
        v.freqEnd = Synth::Midi(notes[i] - 12.4);
        v.glide = last ? 0.9 : 0.26;
        out.Mix(Synth::Render(v), i * 0.34, 0.9);
    }
    return out;
}

AudioBuffer Reward() {
    AudioBuffer out;
    // Coin: two quick high notes, then a shimmering arpeggio.
    out.Mix(Synth::Render(Instruments::Bell(83, 0.09)), 0.0, 0.7);
    out.Mix(Synth::Render(Instruments::Bell(88, 0.5)), 0.08, 0.8);
    const std::array<double, 6> up{76, 79, 84, 88, 91, 96};
    // The six notes start between 0.3 and 0.6, over a chord that also enters at 0.3.
    for (size_t i = 0; i < up.size(); ++i) {
        out.Mix(Synth::Render(Instruments::Bell(up[i], 0.3)), 0.3 + i * 0.06, 0.35);
    }
    for (double note : {64.0, 67.0, 72.0}) {
        out.Mix(Synth::Render(Instruments::EPiano(note, 0.6)), 0.3, 0.3);
    }
    return out;
}

AudioBuffer Camera() {
    AudioBuffer out;
    for (int i = 0; i < 2; ++i) {
        // Two hits 0.11 apart. The second is darker, with a lower cutoff and a lower clack, and
        // takes its own shaker seed, 32 after 31.
        Voice burst = Instruments::Shaker(static_cast<uint32_t>(31 + i));
        burst.length = 0.025;
        burst.decay = 0.02;
        burst.release = 0.05;
        burst.lowpass = i == 0 ? 6000 : 3500;
        out.Mix(Synth::Render(burst), i * 0.11, 0.9);
        Voice clack;
        clack.freq = i == 0 ? 2100 : 1500;
        clack.length = 0.01;
        clack.attack = 0.001;
        clack.decay = 0.012;
        clack.release = 0.02;
        out.Mix(Synth::Render(clack), i * 0.11, 0.35);
    }
    return out;
}

// Two digits with a leading zero: 3 gives sfx_find_03 and 10 gives sfx_find_10.
std::string FindName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "sfx_find_%02d", n);
    return name;
}

}  // namespace

double SoundRecipes::FindNote(int n) {
    static const std::array<double, 10> run{72, 74, 76, 79, 81, 84, 86, 88, 91, 93};
    // An n outside the range is clamped, so 0 gives 72 and 15 gives 93. The last five notes are
    // the first five an octave higher.
    return run[static_cast<size_t>(std::clamp(n, 1, 10) - 1)];
}

bool SoundRecipes::IsMusic(const std::string& assetName) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    return assetName.rfind("music_", 0) == 0;
}

std::vector<std::string> SoundRecipes::Names() {
    std::vector<std::string> names{"music_home", "music_game", "sfx_click",  "sfx_miss",
                                   "sfx_win",    "sfx_fail",   "sfx_reward", "sfx_camera"};
    for (int n = 1; n <= 10; ++n) names.push_back(FindName(n));
    return names;
}

std::optional<AudioBuffer> SoundRecipes::Make(const std::string& assetName) {
    AudioBuffer out;
    if (assetName == "music_home") return MusicComposer::Home();
    if (assetName == "music_game") return MusicComposer::Game();
    if (assetName == "sfx_click") {
        out = Click();
    } else if (assetName == "sfx_miss") {
        out = Miss();
    } else if (assetName == "sfx_win") {
        out = Win();
    } else if (assetName == "sfx_fail") {
        out = Fail();
    } else if (assetName == "sfx_reward") {
        out = Reward();
    } else if (assetName == "sfx_camera") {
        out = Camera();
    } else {
        bool found = false;
        // Comparing with the generated names keeps the match exact: sfx_find_3 and sfx_find_11
        // both give nothing.
        for (int n = 1; n <= 10 && !found; ++n) {
            if (assetName == FindName(n)) {
                out = Find(n);
                found = true;
            }
        }
        if (!found) return std::nullopt;
    }
    // Reached by effects only, as the music loops have returned above just as MusicComposer made
    // them.
    out.Normalise(0.89);
    out.Declick(0.002);
    return out;
}

}  // namespace uiart
