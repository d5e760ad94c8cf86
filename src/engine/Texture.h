#pragma once
// A shared handle to an image the renderer can draw. Copies share one image, which is freed
// with the last copy. A texture keeps its pixels so it can be (re)uploaded to whichever
// renderer draws it, read back for saving, and hit-tested by alpha.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/PixelBuffer.h"

namespace engine {

enum class TextureFilter : std::uint8_t { Linear, Nearest };

class Texture {
public:
    Texture() = default;

    // From RGBA pixels (rows top to bottom, straight alpha).
    static Texture FromPixels(PixelBuffer pixels, TextureFilter filter = TextureFilter::Linear);
    static Texture FromPixels(int width, int height, const std::uint8_t* rgba,
                              TextureFilter filter = TextureFilter::Linear);
    // From a PNG (or any format SDL2_image reads) file or bytes; an empty handle and an
    // error in the log when the data cannot be decoded.
    static Texture FromFile(const std::string& path, TextureFilter filter = TextureFilter::Linear);
    static Texture FromBytes(const std::uint8_t* data, std::size_t size,
                             TextureFilter filter = TextureFilter::Linear);

    explicit operator bool() const { return m_Data != nullptr; }
    bool operator==(const Texture& o) const { return m_Data == o.m_Data; }
    int Width() const;
    int Height() const;
    Vec2 Size() const { return {static_cast<float>(Width()), static_cast<float>(Height())}; }
    TextureFilter Filter() const;
    void SetFilter(TextureFilter filter);
    // The pixels the texture was made from.
    const PixelBuffer& Pixels() const;
    // Replaces the pixels (same or new size); the next draw uploads them.
    void Update(PixelBuffer pixels);
    // The pixels to change in place (same size), for images drawn into piece by piece; the
    // next draw uploads them. Null for an empty handle.
    PixelBuffer* EditPixels();
    // Number of handles sharing this image.
    long UseCount() const { return m_Data.use_count(); }

    // Images alive in the process and the bytes of their pixels: what leaving a screen or a
    // stage must bring back down (any thread may create and free textures).
    static long LiveCount();
    static std::int64_t LiveBytes();

    // Engine internal: the image shared by every copy.
    struct Data;
    Data* GetData() const { return m_Data.get(); }

private:
    std::shared_ptr<Data> m_Data;
};

}  // namespace engine
