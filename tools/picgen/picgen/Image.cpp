/*
 * Stores and converts pictures held as rows of straight-alpha RGBA bytes. Crop and Paste copy
 * whole rows after clipping to the image bounds, and Resized averages source areas. PNG files go
 * through cairo, whose surfaces hold colour premultiplied by alpha in 32-bit words: SavePng relies
 * on CreateSurface to multiply, and LoadPng on FromSurface to divide again. That round trip can
 * lose colour precision where alpha is low.
 */
#include "picgen/Image.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace picgen {

// Starts out fully transparent. The cast comes first so that the product is computed in size_t and
// not in int; neither side may be negative.
Image::Image(int width, int height)
    : m_Width(width), m_Height(height), m_Pixels(static_cast<size_t>(width) * height * 4, 0) {}

// The result has the clipped size, which can be smaller than r: from a 100 by 100 image, a 20 by
// 20 cut at (90, 90) gives 10 by 10.
Image Image::Crop(const PixelRect& r) const {
    PixelRect c = r.Intersect(Bounds());
    Image out(c.w, c.h);
    for (int y = 0; y < c.h; ++y) {
        std::memcpy(out.Pixel(0, y), Pixel(c.x, c.y + y), static_cast<size_t>(c.w) * 4);
    }
    return out;
}

// Replaces pixels including their alpha, without blending. Where the target is clipped, the source
// offset moves along: with x = -5 the copy starts at source column 5.
void Image::Paste(const Image& src, int x, int y) {
    PixelRect target = PixelRect{x, y, src.Width(), src.Height()}.Intersect(Bounds());
    for (int row = 0; row < target.h; ++row) {
        std::memcpy(Pixel(target.x, target.y + row), src.Pixel(target.x - x, target.y - y + row),
                    static_cast<size_t>(target.w) * 4);
    }
}

void Image::Fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    for (size_t i = 0; i < m_Pixels.size(); i += 4) {
        m_Pixels[i] = r, m_Pixels[i + 1] = g, m_Pixels[i + 2] = b, m_Pixels[i + 3] = a;
    }
}

// Each target pixel covers a box of source pixels, and partly covered ones count by their share.
// Going from 4 to 3 columns, target column 1 covers 1.33 to 2.67, so source columns 1 and 2 weigh
// 0.67 each. An empty source gives a transparent image of the requested size.
Image Image::Resized(int width, int height) const {
    Image out(width, height);
    if (Empty() || width <= 0 || height <= 0) return out;
    double sx = static_cast<double>(m_Width) / width;
    double sy = static_cast<double>(m_Height) / height;
    for (int y = 0; y < height; ++y) {
        double y0 = y * sy, y1 = (y + 1) * sy;
        for (int x = 0; x < width; ++x) {
            double x0 = x * sx, x1 = (x + 1) * sx;
            double acc[4] = {0, 0, 0, 0};
            double total = 0;
            for (int iy = static_cast<int>(y0);
                 iy < std::min(m_Height, static_cast<int>(std::ceil(y1))); ++iy) {
                double wy = std::min<double>(iy + 1, y1) - std::max<double>(iy, y0);
                for (int ix = static_cast<int>(x0);
                     ix < std::min(m_Width, static_cast<int>(std::ceil(x1))); ++ix) {
                    double w = wy * (std::min<double>(ix + 1, x1) - std::max<double>(ix, x0));
                    if (w <= 0) continue;
                    const uint8_t* p = Pixel(ix, iy);
                    // Weight colour by alpha so transparent pixels do not darken edges.
                    double a = p[3] / 255.0;
                    acc[0] += p[0] * a * w, acc[1] += p[1] * a * w, acc[2] += p[2] * a * w;
                    acc[3] += p[3] * w;
                    total += w;
                }
            }
            uint8_t* q = out.Pixel(x, y);
            double alpha = total > 0 ? acc[3] / total : 0;
            // Dividing by the summed alpha undoes the weighting. An opaque red and a fully
            // transparent pixel of equal weight give red 255 with alpha 128; if all alpha is zero,
            // the colour becomes 0.
            double norm = acc[3] > 0 ? 255.0 / acc[3] : 0;
            for (int c = 0; c < 3; ++c) {
                q[c] = static_cast<uint8_t>(std::clamp(std::lround(acc[c] * norm), 0l, 255l));
            }
            q[3] = static_cast<uint8_t>(std::clamp(std::lround(alpha), 0l, 255l));
        }
    }
    return out;
}

// Expects a 32-bit ARGB32 or RGB24 surface, which stays owned by the caller.
Image Image::FromSurface(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface);
    int h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    bool hasAlpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t v = row[x];
            // RGB24 leaves the top byte undefined, so such pixels are taken as opaque.
            uint32_t a = hasAlpha ? (v >> 24) & 0xFF : 0xFF;
            uint32_t r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
            if (a != 0 && a != 0xFF) {
                // Undoes the premultiplication with rounding: 64 at alpha 128 becomes (16320 + 64)
                // / 128 = 128. The limit of 255 catches a channel larger than its alpha.
                r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
                g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
                b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
            }
            uint8_t* p = out.Pixel(x, y);
            p[0] = static_cast<uint8_t>(r), p[1] = static_cast<uint8_t>(g);
            p[2] = static_cast<uint8_t>(b), p[3] = static_cast<uint8_t>(a);
        }
    }
    return out;
}

// The caller owns the surface and must destroy it.
cairo_surface_t* Image::CreateSurface() const {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_Width, m_Height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < m_Height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < m_Width; ++x) {
            const uint8_t* p = Pixel(x, y);
            uint32_t a = p[3];
            uint32_t r = (p[0] * a + 127) / 255, g = (p[1] * a + 127) / 255,
                     b = (p[2] * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Tells cairo that the pixels were written behind its back.
    cairo_surface_mark_dirty(surface);
    return surface;
}

bool Image::SavePng(const std::string& path, std::string* error) const {
    if (Empty()) {
        if (error) *error = "empty image";
        return false;
    }
    cairo_surface_t* surface = CreateSurface();
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        if (error) *error = cairo_status_to_string(status);
        return false;
    }
    return true;
}

// Checks the leading bytes first, so a wrong file type gets its own message. The output image is
// assigned on success alone.
bool Image::LoadPng(const std::string& path, Image* out, std::string* error) {
    std::ifstream probe(path, std::ios::binary);
    if (!probe) {
        if (error) *error = "cannot open the file";
        return false;
    }
    unsigned char magic[8] = {0};
    probe.read(reinterpret_cast<char*>(magic), 8);
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (probe.gcount() != 8 || std::memcmp(magic, kPng, 8) != 0) {
        if (error) *error = "not a PNG file";
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    cairo_status_t status = cairo_surface_status(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        if (error) *error = cairo_status_to_string(status);
        // cairo returns an error surface instead of null, and that has to be released too.
        cairo_surface_destroy(surface);
        return false;
    }
    *out = FromSurface(surface);
    cairo_surface_destroy(surface);
    return true;
}

}  // namespace picgen
