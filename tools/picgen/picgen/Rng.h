#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace picgen {

// Seeded random source for content generation. Its own arithmetic (no standard
// distributions, whose results differ between library versions) so a seed gives the same
// pictures on every machine and compiler.
class Rng {
public:
    explicit Rng(uint64_t seed);

    uint64_t NextU64();
    // Uniform in [0, 1).
    double Unit();
    // Uniform in [lo, hi).
    double Range(double lo, double hi);
    // Uniform integer in [lo, hi] (both inclusive).
    int Int(int lo, int hi);
    bool Chance(double p);
    // A derived generator whose sequence does not depend on how much of this one is used later.
    Rng Fork(uint64_t salt) const;

    template <typename T>
    const T& Pick(const std::vector<T>& items) {
        return items[static_cast<size_t>(Int(0, static_cast<int>(items.size()) - 1))];
    }
    template <typename T>
    void Shuffle(std::vector<T>& items) {
        for (size_t i = items.size(); i > 1; --i) {
            size_t j = static_cast<size_t>(NextU64() % i);
            std::swap(items[i - 1], items[j]);
        }
    }

    static uint64_t Mix(uint64_t a, uint64_t b);

private:
    uint64_t m_State;
};

}  // namespace picgen
