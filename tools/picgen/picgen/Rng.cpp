/*
 * Steps a 64-bit state by a constant and scrambles it for each draw, so results depend on the seed
 * and on the order of calls.
 */
#include "picgen/Rng.h"

namespace picgen {

namespace {
uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

Rng::Rng(uint64_t seed) : m_State(seed) {}

uint64_t Rng::NextU64() {
    return SplitMix(m_State);
}

double Rng::Unit() {
    // Keeps the top 53 bits and divides by 2^53, so the result stays below 1.
    return static_cast<double>(NextU64() >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::Range(double lo, double hi) {
    return lo + (hi - lo) * Unit();
}

int Rng::Int(int lo, int hi) {
    // Returns without drawing, leaving the state unchanged.
    if (hi <= lo) return lo;
    uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
    return lo + static_cast<int>(NextU64() % span);
}

bool Rng::Chance(double p) {
    return Unit() < p;
}

Rng Rng::Fork(uint64_t salt) const {
    return Rng(Mix(m_State, salt));
}

uint64_t Rng::Mix(uint64_t a, uint64_t b) {
    uint64_t s = a ^ (b * 0xD1B54A32D192ED03ull);
    return SplitMix(s);
}

}  // namespace picgen
