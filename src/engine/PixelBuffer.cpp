/*
 * Holds the pixel access and PNG input and output of an in-memory RGBA image. Both loaders let
 * SDL_image decode into a surface and pass it to one shared helper, which converts it to RGBA
 * bytes and copies it into a tightly packed buffer. Saving goes the other way, wrapping the buffer
 * in a temporary surface without copying it.
 */
#include "engine/PixelBuffer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/Log.h"

namespace engine {
namespace {

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}

// Takes ownership of the surface and frees it on every path. A null surface means decoding failed,
// and the result is then an empty buffer.
PixelBuffer FromSurface(SDL_Surface* loaded, const std::string& what) {
    if (!loaded) {
        Log::Error("Cannot decode image " + what + ": " + IMG_GetError());
        return {};
    }
    // RGBA32 names the byte order R, G, B, A in memory on little-endian and big-endian machines
    // alike, which matches the buffer's layout.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Error("Cannot convert image " + what + ": " + SDL_GetError());
        return {};
    }
    PixelBuffer out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copies row by row because a surface's pitch may be larger than width * 4, while the buffer
    // has no padding.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace

Color PixelBuffer::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void PixelBuffer::Set(int x, int y, Color c) {
    // Writes outside the image are dropped, so callers may draw shapes that overlap the edge.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void PixelBuffer::Fill(Color c) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) Set(x, y, c);
    }
}

bool PixelBuffer::SavePng(const std::string& path) const {
    if (Empty()) {
        Log::Error("Cannot save an empty image to " + path);
        return false;
    }
    // The surface only borrows the pixels, so freeing it later leaves the vector intact. The cast
    // is needed because SDL takes a non-const pointer.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height,
                                           32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error(std::string("Cannot wrap pixels for PNG: ") + SDL_GetError());
        return false;
    }
    const int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        Log::Error("Cannot write PNG " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

PixelBuffer PixelBuffer::LoadPng(const std::string& path) {
    return FromSurface(IMG_Load(path.c_str()), path);
}

PixelBuffer PixelBuffer::DecodePng(const std::uint8_t* data, std::size_t size) {
    if (!data || size == 0) {
        Log::Error("Cannot decode image from empty bytes");
        return {};
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    // The 1 makes SDL_image close the stream, even when decoding fails. The stream reads the
    // caller's bytes in place, so they must stay valid until this call returns.
    return FromSurface(IMG_Load_RW(rw, 1), "from bytes");
}

}  // namespace engine
