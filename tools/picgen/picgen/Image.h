#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "picgen/PixelRect.h"

typedef struct _cairo_surface cairo_surface_t;

namespace picgen {

// An RGBA image with straight (not premultiplied) alpha, 8 bits per channel, rows top to
// bottom: the form in which pictures are cut, compared, packed and written as PNG.
class Image {
public:
    Image() = default;
    Image(int width, int height);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    bool Empty() const { return m_Width <= 0 || m_Height <= 0; }
    PixelRect Bounds() const { return {0, 0, m_Width, m_Height}; }
    uint8_t* Pixel(int x, int y) { return &m_Pixels[(static_cast<size_t>(y) * m_Width + x) * 4]; }
    const uint8_t* Pixel(int x, int y) const {
        return &m_Pixels[(static_cast<size_t>(y) * m_Width + x) * 4];
    }
    const std::vector<uint8_t>& Pixels() const { return m_Pixels; }

    Image Crop(const PixelRect& r) const;
    // Copies `src` with its top-left corner at (x, y), clipped to this image.
    void Paste(const Image& src, int x, int y);
    void Fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    // Area-averaged resample, for thumbnails and for fitting photographs.
    Image Resized(int width, int height) const;

    // Conversions to and from cairo's premultiplied native-endian surfaces.
    static Image FromSurface(cairo_surface_t* surface);
    cairo_surface_t* CreateSurface() const;

    // PNG through cairo; `error` receives a reason on failure.
    bool SavePng(const std::string& path, std::string* error = nullptr) const;
    static bool LoadPng(const std::string& path, Image* out, std::string* error = nullptr);

    bool operator==(const Image& o) const {
        return m_Width == o.m_Width && m_Height == o.m_Height && m_Pixels == o.m_Pixels;
    }

private:
    int m_Width = 0;
    int m_Height = 0;
    std::vector<uint8_t> m_Pixels;
};

}  // namespace picgen
