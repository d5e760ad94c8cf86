#pragma once
// An image in memory: width x height pixels, 8-bit RGBA, rows top to bottom, straight
// alpha. What screenshots return and what textures are made from.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    PixelBuffer() = default;
    PixelBuffer(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}

    bool Empty() const { return width <= 0 || height <= 0 || rgba.empty(); }
    // The colour at (x, y), y counted from the top; transparent black outside.
    Color At(int x, int y) const;
    void Set(int x, int y, Color c);
    void Fill(Color c);

    // PNG encoding and decoding; failures are logged and answered with false / empty.
    bool SavePng(const std::string& path) const;
    static PixelBuffer LoadPng(const std::string& path);
    static PixelBuffer DecodePng(const std::uint8_t* data, std::size_t size);
};

}  // namespace engine
