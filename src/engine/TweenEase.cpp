/*
 * Computes easing progress from normalised time and converts curves to and from their names.
 * EaseValue settles both ends itself and passes only times strictly between 0 and 1 to Evaluate,
 * which picks the formula. Each Out curve is its In curve turned around, 1 - In(1 - t). The name
 * table is indexed by the enum's numeric value, so a new curve must be added at the same place in
 * both.
 */
#include "engine/TweenEase.h"

#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float Pow(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

float InPow(float t, int n) {
    return Pow(t, n);
}
float OutPow(float t, int n) {
    return 1.0f - Pow(1.0f - t, n);
}
// The factor 2^(n-1) makes the two halves meet at 0.5. For n = 2, t = 0.25 gives 2 * 0.0625 =
// 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
float InOutPow(float t, int n) {
    return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) / 2.0f;
}

// Four pieces of one parabola, each shifted to its own low point. Since n equals d * d, every
// piece reaches 1 where it meets the next: the first at t = 1/d, and the second, lowest at 1.5/d
// with 0.75, gains 0.25 by 2/d.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return InPow(t, 2);
        case Ease::OutQuad:
            return OutPow(t, 2);
        case Ease::InOutQuad:
            return InOutPow(t, 2);
        case Ease::InCubic:
            return InPow(t, 3);
        case Ease::OutCubic:
            return OutPow(t, 3);
        case Ease::InOutCubic:
            return InOutPow(t, 3);
        case Ease::InQuart:
            return InPow(t, 4);
        case Ease::OutQuart:
            return OutPow(t, 4);
        case Ease::InOutQuart:
            return InOutPow(t, 4);
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InBack:
            // The subtracted square term pulls the curve below 0 first: t = 0.5 gives about 0.338
            // - 0.425 = -0.088. Setters must therefore accept values outside the start-to-end
            // range.
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            constexpr float c = kBackInOut;
            if (t < 0.5f) return (4.0f * t * t * ((c + 1.0f) * 2.0f * t - c)) / 2.0f;
            const float u = 2.0f * t - 2.0f;
            return (u * u * ((c + 1.0f) * u + c) + 2.0f) / 2.0f;
        }
        case Ease::InElastic:
            return -std::pow(2.0f, 10.0f * t - 10.0f) *
                   std::sin((10.0f * t - 10.75f) * (2.0f * kPi / 3.0f));
        case Ease::OutElastic:
            return std::pow(2.0f, -10.0f * t) *
                       std::sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) +
                   1.0f;
        case Ease::InOutElastic: {
            constexpr float c = 2.0f * kPi / 4.5f;
            if (t < 0.5f)
                return -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c)) /
                       2.0f;
            return std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c) / 2.0f +
                   1.0f;
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enum, which then behaves as Linear.
    return t;
}

constexpr std::array<const char*, 25> kNames = {
    "Linear",     "InQuad",       "OutQuad",   "InOutQuad", "InCubic",
    "OutCubic",   "InOutCubic",   "InQuart",   "OutQuart",  "InOutQuart",
    "InSine",     "OutSine",      "InOutSine", "InExpo",    "OutExpo",
    "InOutExpo",  "InBack",       "OutBack",   "InOutBack", "InElastic",
    "OutElastic", "InOutElastic", "InBounce",  "OutBounce", "InOutBounce",
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast matters because tolower is undefined for negative char values other than EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

// Without the end checks InExpo would begin at 2^-10, about 0.001, and a finished tween could stop
// short of its target. The test is written as a negated comparison so that NaN also gives 0.
float EaseValue(Ease ease, float t) {
    // The ends are exact whatever rounding the curve's formula has.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return Evaluate(ease, t);
}

const char* ToString(Ease ease) {
    const auto index = static_cast<std::size_t>(ease);
    return index < kNames.size() ? kNames[index] : "Linear";
}

// On failure out is left untouched, so a caller can set its default beforehand.
bool ParseEase(std::string_view name, Ease& out) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (EqualsIgnoreCase(name, kNames[i])) {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

}  // namespace engine
