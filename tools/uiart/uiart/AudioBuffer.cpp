/*
 * Mixes, measures and shapes samples in place. Mix simply adds, so levels may pass 1 until
 * Normalise scales them by the Peak it measures.
 */
#include "uiart/AudioBuffer.h"

#include <algorithm>
#include <cmath>

namespace uiart {

void AudioBuffer::Mix(const AudioBuffer& other, double atSeconds, double gain, bool wrap) {
    const auto start = static_cast<long>(std::lround(atSeconds * kRate));
    const auto& src = other.m_Samples;
    if (wrap && !m_Samples.empty()) {
        const long n = static_cast<long>(m_Samples.size());
        for (size_t i = 0; i < src.size(); ++i) {
            // The second modulo handles negative starts: position -3 in 10 samples becomes 7.
            const long at = ((start + static_cast<long>(i)) % n + n) % n;
            m_Samples[static_cast<size_t>(at)] += static_cast<float>(src[i] * gain);
        }
        return;
    }
    // Without wrap a negative start is moved to 0, with no samples dropped.
    const size_t from = static_cast<size_t>(std::max(0L, start));
    if (m_Samples.size() < from + src.size()) m_Samples.resize(from + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i)
        m_Samples[from + i] += static_cast<float>(src[i] * gain);
}

float AudioBuffer::Peak() const {
    float peak = 0;
    for (float s : m_Samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

void AudioBuffer::Normalise(double peak) {
    const float current = Peak();
    if (current <= 0) return;
    const float k = static_cast<float>(peak / current);
    for (float& s : m_Samples) s *= k;
}

void AudioBuffer::Declick(double seconds) {
    // Capping at half the length keeps the two ramps from overlapping. The first and last samples
    // become zero, and an empty buffer skips the loop.
    const size_t n = std::min(m_Samples.size() / 2, static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < n; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(n);
        m_Samples[i] *= k;
        m_Samples[m_Samples.size() - 1 - i] *= k;
    }
}

}  // namespace uiart
