#pragma once
#include <cstddef>
#include <vector>

namespace uiart {

// Mono floating-point samples at a fixed rate, the working form of every synthesised sound.
class AudioBuffer {
public:
    static constexpr int kRate = 44100;

    AudioBuffer() = default;
    explicit AudioBuffer(double seconds) : m_Samples(static_cast<size_t>(seconds * kRate), 0.0f) {}

    std::vector<float>& Samples() { return m_Samples; }
    const std::vector<float>& Samples() const { return m_Samples; }
    double Seconds() const { return static_cast<double>(m_Samples.size()) / kRate; }

    // Adds `other` scaled by `gain` starting at `atSeconds`. Without `wrap` the buffer grows
    // to hold it; with `wrap` what runs past the end continues from the start, which is how
    // a music loop keeps its ringing notes across the seam.
    void Mix(const AudioBuffer& other, double atSeconds, double gain, bool wrap = false);
    float Peak() const;
    // Scales so the loudest sample is `peak`; a silent buffer is left alone.
    void Normalise(double peak);
    // Short linear ramps at both ends so no sound starts or stops with a click.
    void Declick(double seconds);

private:
    std::vector<float> m_Samples;
};

}  // namespace uiart
