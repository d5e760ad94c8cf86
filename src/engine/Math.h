/*
 * Does the arithmetic on points, areas and colours, component by component and by value. The types
 * hold plain floats and check no ranges, signs or zero divisors, which are up to the caller.
 * Equality compares floats exactly, so two results that differ by rounding are unequal. Clamp01 is
 * there for callers that need a channel held within 0..1.
 */
#pragma once
// Small value types shared by every layer: 2D vectors, rectangles and colours.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;

    // Component-wise product.
    constexpr Vec2 Scale(Vec2 o) const { return {x * o.x, y * o.y}; }
    float Length() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    // `t` is not clamped: 0 gives a, 1 gives b up to rounding, and 1.5 runs past b by half the
    // distance.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

// An axis-aligned rectangle: x, y of its minimum corner, width and height. In UI space
// the minimum corner is the lower-left one (y grows upwards).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + w; }
    constexpr float YMax() const { return y + h; }
    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + w, y + h}; }
    constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr Vec2 Size() const { return {w, h}; }
    // The minimum edges belong to the rectangle and the maximum edges do not, so of two rectangles
    // side by side only one claims a point on their shared edge. A width or height of 0 or less
    // contains nothing.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    constexpr bool Overlaps(const Rect& o) const {
        // The comparisons are strict: x ranges 0..10 and 10..20 only touch and do not overlap.
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    constexpr bool operator==(const Rect&) const = default;
};

// A colour with float channels in 0..1 (straight alpha).
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    // From 8-bit channels.
    static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        // 0 maps to 0 and 255 to exactly 1; 128 becomes about 0.502.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // From "RRGGBB" or "RRGGBBAA", with or without a leading '#'; false when malformed.
    static bool FromHex(const char* text, Color& out);

    static constexpr Color Lerp(Color a, Color b, float t) {
        // Alpha is blended like the other channels and does not weight them.
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    // Tints channel by channel; White leaves the other colour unchanged.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace engine
