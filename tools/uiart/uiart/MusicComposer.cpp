/*
 * Composes two pieces of twelve bars in four-four time, one for the home screen and one for the
 * game. Each walks through a chord table, one chord per bar, turns the chord into notes and mixes
 * the voices into a Score at positions counted in beats. The Score converts beats to seconds and
 * sets the final level once, at the end.
 */
#include "uiart/MusicComposer.h"

#include <array>
#include <vector>

#include "uiart/Instruments.h"

namespace uiart {

namespace {

struct Chord {
    int root;  // pitch class, 0 = C
    bool minor;
};

// The three chord tones voiced from F3 up, so every chord sits in the same register.
std::array<double, 3> Voicing(const Chord& c) {
    // Moves the root into 53 to 64 while keeping its pitch class; the extra 12 handles the
    // negative remainder. For C, -53 % 12 is -5, which becomes 7 and gives 60.
    const int base = 53 + ((c.root - 53) % 12 + 12) % 12;
    return {double(base), double(base + (c.minor ? 3 : 4)), double(base + 7)};
}

double BassNote(const Chord& c) {
    return 36 + c.root;
}

class Score {
public:
    // The buffer holds exactly the given bars: 12 bars at 100 beats per minute make 48 * 0.6 =
    // 28.8 seconds.
    Score(double bpm, int bars) : m_Beat(60.0 / bpm), m_Out(bars * 4 * 60.0 / bpm) {}
    double Beat() const { return m_Beat; }
    // The position is in beats from the start of the piece, but a Voice's length is already in
    // seconds, so callers multiply lengths by Beat() themselves.
    void Play(const Voice& v, double beat, double gain) {
        m_Out.Mix(Synth::Render(v), beat * m_Beat, gain, true);
    }
    // Call this last. The level is set on the complete mix, which makes the gains passed to Play
    // relative to each other.
    AudioBuffer Finish() {
        m_Out.Normalise(0.72);
        return m_Out;
    }

private:
    double m_Beat;
    AudioBuffer m_Out;
};

void Rhythm(Score& score, int bar, double gain) {
    for (int e = 0; e < 8; ++e) {
        // Odd eighths fall between the beats and get the full gain; those on the beat get 45
        // percent, which gives the rhythm its lift.
        const double g = (e % 2 == 1) ? gain : gain * 0.45;
        score.Play(Instruments::Shaker(static_cast<uint32_t>(bar * 8 + e + 1)), bar * 4 + e * 0.5,
                   g);
    }
}

void BassLine(Score& score, const Chord& c, int bar) {
    const double root = BassNote(c);
    score.Play(Instruments::Bass(root, score.Beat() * 1.4), bar * 4, 0.34);
    score.Play(Instruments::Bass(root + 7, score.Beat() * 0.8), bar * 4 + 2, 0.26);
    // The octave on the last eighth leads into the next bar.
    score.Play(Instruments::Bass(root + 12, score.Beat() * 0.4), bar * 4 + 3.5, 0.18);
}

}  // namespace

AudioBuffer MusicComposer::Home() {
    // The table's size sets both the length of the buffer and the number of bars played. The
    // closing C major leads back to the F major of the first bar.
    const std::vector<Chord> cycle{{5, false}, {2, true},   {10, false}, {0, false},
                                   {5, false}, {9, true},   {10, false}, {0, false},
                                   {2, true},  {10, false}, {5, false},  {0, false}};
    Score score(92, static_cast<int>(cycle.size()));
    for (int bar = 0; bar < static_cast<int>(cycle.size()); ++bar) {
        const auto tones = Voicing(cycle[bar]);
        for (double t : tones) score.Play(Instruments::Pad(t, score.Beat() * 3.6), bar * 4, 0.07);
        // Broken chord in eighths on the keys.
        const std::array<double, 8> pattern{tones[0], tones[1], tones[2],      tones[0] + 12,
                                            tones[2], tones[1], tones[0] + 12, tones[2]};
        for (int e = 0; e < 8; ++e) {
            score.Play(Instruments::EPiano(pattern[e] + 12, score.Beat() * 0.9), bar * 4 + e * 0.5,
                       e % 2 == 0 ? 0.15 : 0.11);
        }
        BassLine(score, cycle[bar], bar);
        Rhythm(score, bar, 0.05);
        // A singing line over the first eight bars; the last four breathe with bells.
        if (bar < 8) {
            const bool even = bar % 2 == 0;
            // Pairs of start and length in beats, each set filling the four beats of its bar. Odd
            // bars have only three notes, so a zero-length entry pads the array to the common
            // size.
            const std::array<std::array<double, 2>, 4> phrase =
                even ? std::array<std::array<double, 2>, 4>{{{0, 1.5}, {1.5, 0.5}, {2, 1}, {3, 1}}}
                     : std::array<std::array<double, 2>, 4>{{{0, 1}, {1, 1}, {2, 2}, {4, 0}}};
            const std::array<double, 4> notes =
                even ? std::array<double, 4>{tones[2], tones[1], tones[0], tones[1]}
                     : std::array<double, 4>{tones[1], tones[2], tones[0] + 12, 0};
            for (size_t i = 0; i < phrase.size(); ++i) {
                // Skips that padding, whose start would already lie in the next bar.
                if (phrase[i][1] <= 0) continue;
                score.Play(Instruments::Flute(notes[i] + 12, phrase[i][1] * score.Beat() * 0.95),
                           bar * 4 + phrase[i][0], 0.16);
            }
        } else {
            // Two octaves above the pad's tones, clear of the keys, which play one octave up.
            score.Play(Instruments::Bell(tones[2] + 24, 0.9), bar * 4, 0.10);
            score.Play(Instruments::Bell(tones[1] + 24, 0.9), bar * 4 + 2.5, 0.08);
        }
    }
    return score.Finish();
}

AudioBuffer MusicComposer::Game() {
    const std::vector<Chord> cycle{{0, false}, {7, false}, {9, true},  {5, false},
                                   {0, false}, {7, false}, {5, false}, {7, false},
                                   {9, true},  {5, false}, {0, false}, {7, false}};
    Score score(100, static_cast<int>(cycle.size()));
    for (int bar = 0; bar < static_cast<int>(cycle.size()); ++bar) {
        const auto tones = Voicing(cycle[bar]);
        for (double t : tones) score.Play(Instruments::Pad(t, score.Beat() * 3.7), bar * 4, 0.08);
        // Marimba: gentle up-and-down arpeggio, quieter on the off-beats.
        const std::array<double, 8> pattern{tones[0],      tones[2], tones[1], tones[2],
                                            tones[0] + 12, tones[2], tones[1], tones[2]};
        for (int e = 0; e < 8; ++e) {
            score.Play(Instruments::Marimba(pattern[e] + 12), bar * 4 + e * 0.5,
                       e % 2 == 0 ? 0.2 : 0.13);
        }
        // Plainer than BassLine: two longer notes, root and fifth, with no octave at the end of
        // the bar.
        const double root = BassNote(cycle[bar]);
        score.Play(Instruments::Bass(root, score.Beat() * 1.8), bar * 4, 0.3);
        score.Play(Instruments::Bass(root + 7, score.Beat() * 1.2), bar * 4 + 2, 0.22);
        Rhythm(score, bar, 0.035);
        // Every second bar gets one bell, on its second beat.
        if (bar % 2 == 1) score.Play(Instruments::Bell(tones[2] + 24, 1.2), bar * 4 + 1, 0.09);
    }
    return score.Finish();
}

}  // namespace uiart
