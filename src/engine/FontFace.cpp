/*
 * Turns one font file into sized fonts, metrics and glyph caches, made on first request and kept
 * until the face is destroyed. Load reads the bytes and opens a small probe font that answers
 * coverage queries; Sized then opens the same bytes again for each pixel size. Metrics, Lines and
 * Kerning go through Sized first, because it creates the size entry they rely on. Sizes are
 * clamped before they serve as map keys, so requests for 600 and 512 share one entry.
 */
#include "engine/FontFace.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr int kMinSize = 1;
constexpr int kMaxSize = 512;
constexpr int kProbeSize = 16;
// 256 << 20 is 268435456, which still fits the int that Open casts the size to.
constexpr std::streamoff kMaxFileBytes = 256 << 20;

// TTF_Init counts its calls, so it is skipped once the library is running.
bool EnsureTtf(std::string& error) {
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init() == 0) return true;
    error = std::string("SDL_ttf could not start: ") + TTF_GetError();
    return false;
}

// The whole file in a buffer of exactly its size: the bytes stay for the face's lifetime
// (a CJK face is several megabytes), so no growth slack is kept.
bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out) {
    // Opening at the end makes tellg return the file size; the read must then seek back to 0.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    // The open fonts address the buffer with an int; no real face comes near the cap.
    if (size <= 0 || size > kMaxFileBytes) return false;
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(out.data()), size);
    return in.gcount() == size;
}

}  // namespace

int FontFace::ClampSize(int pixelSize) {
    return std::clamp(pixelSize, kMinSize, kMaxSize);
}

std::unique_ptr<FontFace> FontFace::Load(const std::string& path, int faceIndex,
                                         std::string& error) {
    if (!EnsureTtf(error)) return nullptr;
    // The constructor is private, so make_unique cannot be used here.
    std::unique_ptr<FontFace> face(new FontFace());
    face->m_Path = path;
    face->m_FaceIndex = faceIndex;
    if (!ReadFile(path, face->m_Bytes)) {
        error = path + ": cannot be read";
        return nullptr;
    }
    face->m_Probe = face->Open(kProbeSize);
    if (face->m_Probe == nullptr) {
        error = path + ": is not a usable font (" + TTF_GetError() + ")";
        return nullptr;
    }
    if (const char* family = TTF_FontFaceFamilyName(face->m_Probe)) face->m_Family = family;
    return face;
}

GlyphCache& FontFace::Glyphs(int pixelSize) {
    pixelSize = ClampSize(pixelSize);
    auto& cache = m_GlyphCaches[pixelSize];
    if (!cache) cache = std::make_unique<GlyphCache>(*this, pixelSize, m_GlyphPages);
    return *cache;
}

FontFace::~FontFace() {
    // The caches work on this face and its shared pages, so they go first. The fonts close in this
    // body because m_Bytes, which they read from, is freed after it.
    m_GlyphCaches.clear();
    for (auto& [size, sized] : m_Sizes) {
        if (sized.font != nullptr) TTF_CloseFont(sized.font);
    }
    if (m_Probe != nullptr) TTF_CloseFont(m_Probe);
}

_TTF_Font* FontFace::Open(int pixelSize) const {
    SDL_RWops* rw = SDL_RWFromConstMem(m_Bytes.data(), static_cast<int>(m_Bytes.size()));
    if (rw == nullptr) return nullptr;
    // The 1 hands rw to SDL_ttf, which frees it even when the open fails.
    return TTF_OpenFontIndexRW(rw, 1, pixelSize, m_FaceIndex);
}

bool FontFace::HasGlyph(char32_t codepoint) const {
    return TTF_GlyphIsProvided32(m_Probe, static_cast<Uint32>(codepoint)) != 0;
}

_TTF_Font* FontFace::Sized(int pixelSize) {
    pixelSize = ClampSize(pixelSize);
    auto it = m_Sizes.find(pixelSize);
    if (it != m_Sizes.end()) return it->second.font;
    SizedFace sized;
    sized.font = Open(pixelSize);
    if (sized.font == nullptr) {
        Log::Error(m_Path + ": cannot open at size " + std::to_string(pixelSize) + ": " +
                   TTF_GetError());
    } else {
        TTF_SetFontHinting(sized.font, TTF_HINTING_LIGHT);
        sized.kerning = TTF_GetFontKerning(sized.font) != 0;
    }
    // A null font is stored too, so a failing size is tried and logged once.
    return m_Sizes.emplace(pixelSize, std::move(sized)).first->second.font;
}

const FontFace::GlyphMetrics& FontFace::Metrics(char32_t codepoint, int pixelSize) {
    static const GlyphMetrics kNone{};
    pixelSize = ClampSize(pixelSize);
    if (Sized(pixelSize) == nullptr) return kNone;
    SizedFace& sized = m_Sizes[pixelSize];
    auto it = sized.metrics.find(codepoint);
    if (it != sized.metrics.end()) return it->second;
    GlyphMetrics m;
    if (TTF_GlyphMetrics32(sized.font, static_cast<Uint32>(codepoint), &m.minX, &m.maxX, &m.minY,
                           &m.maxY, &m.advance) != 0) {
        m = GlyphMetrics{};
    }
    // Map elements do not move on a rehash, so references returned earlier stay valid.
    return sized.metrics.emplace(codepoint, m).first->second;
}

FontFace::LineMetrics FontFace::Lines(int pixelSize) {
    _TTF_Font* font = Sized(pixelSize);
    if (font == nullptr) return {};
    // SDL_ttf reports descent as a negative number, so -4 becomes 4.
    return {TTF_FontAscent(font), -TTF_FontDescent(font), TTF_FontLineSkip(font)};
}

int FontFace::Kerning(char32_t left, char32_t right, int pixelSize) {
    _TTF_Font* font = Sized(pixelSize);
    if (font == nullptr || !m_Sizes[ClampSize(pixelSize)].kerning) return 0;
    return TTF_GetFontKerningSizeGlyphs32(font, static_cast<Uint32>(left),
                                          static_cast<Uint32>(right));
}

}  // namespace engine
