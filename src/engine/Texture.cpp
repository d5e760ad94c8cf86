/*
 * Builds image handles from pixels, image files or encoded bytes, with every creation path ending
 * in one size check before a shared Data block is made. Copies of a handle point at that block, so
 * a filter or pixel change made through one shows in all of them. Changes raise a dirty flag and a
 * version, while the block's constructor, destructor and SetPixels keep two process-wide counters
 * in step.
 */
#include "engine/Texture.h"

#include <atomic>
#include <cstring>

#include "engine/Log.h"
#include "engine/RenderBackend.h"
#include "engine/TextureData.h"

namespace engine {

namespace {
std::atomic<long> s_LiveTextures{0};
std::atomic<std::int64_t> s_LiveTextureBytes{0};
}  // namespace

Texture::Data::Data() {
    s_LiveTextures.fetch_add(1, std::memory_order_relaxed);
}

// The backend gives up its copy first, while this object is still whole. The bytes subtracted are
// those last counted, so the total balances even if the pixel buffer was edited in place since.
Texture::Data::~Data() {
    if (backend) backend->Release(*this);
    s_LiveTextures.fetch_sub(1, std::memory_order_relaxed);
    s_LiveTextureBytes.fetch_sub(static_cast<std::int64_t>(m_CountedBytes),
                                 std::memory_order_relaxed);
}

void Texture::Data::SetPixels(PixelBuffer next) {
    pixels = std::move(next);
    const std::size_t bytes = pixels.rgba.size();
    // Adds only the difference: going from 64x64 (16384 bytes) to 32x32 (4096 bytes) adds -12288.
    s_LiveTextureBytes.fetch_add(
        static_cast<std::int64_t>(bytes) - static_cast<std::int64_t>(m_CountedBytes),
        std::memory_order_relaxed);
    m_CountedBytes = bytes;
}

long Texture::LiveCount() {
    return s_LiveTextures.load(std::memory_order_relaxed);
}

std::int64_t Texture::LiveBytes() {
    return s_LiveTextureBytes.load(std::memory_order_relaxed);
}

Texture Texture::FromPixels(PixelBuffer pixels, TextureFilter filter) {
    // Four bytes per pixel, so a 2x3 image must carry exactly 24.
    if (pixels.Empty() ||
        pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * pixels.height * 4) {
        Log::Error("Texture: pixel buffer is empty or its size does not match");
        return {};
    }
    Texture t;
    t.m_Data = std::make_shared<Data>();
    t.m_Data->SetPixels(std::move(pixels));
    t.m_Data->filter = filter;
    return t;
}

Texture Texture::FromPixels(int width, int height, const std::uint8_t* rgba, TextureFilter filter) {
    if (width <= 0 || height <= 0 || !rgba) {
        Log::Error("Texture: invalid pixel data");
        return {};
    }
    PixelBuffer p(width, height);
    // The pointer carries no length, so the caller must supply at least width * height * 4 bytes.
    std::memcpy(p.rgba.data(), rgba, p.rgba.size());
    return FromPixels(std::move(p), filter);
}

Texture Texture::FromFile(const std::string& path, TextureFilter filter) {
    PixelBuffer p = PixelBuffer::LoadPng(path);
    if (p.Empty()) return {};
    return FromPixels(std::move(p), filter);
}

Texture Texture::FromBytes(const std::uint8_t* data, std::size_t size, TextureFilter filter) {
    PixelBuffer p = PixelBuffer::DecodePng(data, size);
    if (p.Empty()) return {};
    return FromPixels(std::move(p), filter);
}

int Texture::Width() const {
    return m_Data ? m_Data->pixels.width : 0;
}
int Texture::Height() const {
    return m_Data ? m_Data->pixels.height : 0;
}
TextureFilter Texture::Filter() const {
    return m_Data ? m_Data->filter : TextureFilter::Linear;
}

void Texture::SetFilter(TextureFilter filter) {
    if (!m_Data || m_Data->filter == filter) return;
    m_Data->filter = filter;
    m_Data->dirty = true;
    ++m_Data->version;
}

const PixelBuffer& Texture::Pixels() const {
    static const PixelBuffer kEmpty;
    return m_Data ? m_Data->pixels : kEmpty;
}

void Texture::Update(PixelBuffer pixels) {
    if (!m_Data || pixels.Empty()) return;
    m_Data->SetPixels(std::move(pixels));
    m_Data->dirty = true;
    ++m_Data->version;
}

PixelBuffer* Texture::EditPixels() {
    if (!m_Data) return nullptr;
    // Marked when the pointer is handed out, not when pixels are written, so call again for edits
    // made after a draw.
    m_Data->dirty = true;
    ++m_Data->version;
    return &m_Data->pixels;
}

}  // namespace engine
