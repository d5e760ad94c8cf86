/*
 * Builds a sprite atlas from an index and its PNG page in two steps. Decoding reads and checks
 * everything as plain bytes and pixels and hands the result over as a value; creating then moves
 * the pixels into a texture and makes one sprite per index entry, each sharing the same page
 * object. Failures in decoding come back as an empty result with the reason in the error string.
 */
#include "engine/SpriteAtlas.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

// Gives false only when the file cannot be opened. An empty file gives true and an empty buffer,
// which Decode then rejects for the page.
bool ReadFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

std::optional<SpriteAtlas::Decoded> SpriteAtlas::Decode(std::string_view atlasFileName,
                                                        std::string_view json,
                                                        const std::vector<std::uint8_t>& png,
                                                        std::string& error) {
    std::optional<AtlasIndex> index = AtlasIndex::Parse(atlasFileName, json, error);
    if (!index) return std::nullopt;
    const std::string prefix = std::string(atlasFileName) + ": ";
    if (png.empty()) {
        error = prefix + "page '" + index->Page() + "' is missing or empty";
        return std::nullopt;
    }
    PixelBuffer page = PixelBuffer::DecodePng(png.data(), png.size());
    if (page.Empty()) {
        error = prefix + "page '" + index->Page() + "' is not a readable PNG";
        return std::nullopt;
    }
    // Runs before anything is handed on, so a result pairs an index with the page it was checked
    // against.
    if (!index->CheckPageSize(page.width, page.height, error)) return std::nullopt;
    Decoded decoded;
    decoded.name = std::filesystem::path(std::string(atlasFileName)).stem().string();
    decoded.index = std::move(*index);
    decoded.page = std::move(page);
    return decoded;
}

std::optional<SpriteAtlas::Decoded> SpriteAtlas::DecodeFile(const std::string& atlasPath,
                                                            std::string& error) {
    const std::filesystem::path path(atlasPath);
    const std::string fileName = path.filename().string();
    std::vector<std::uint8_t> json;
    if (!ReadFile(path, json)) {
        error = fileName + ": cannot be read";
        return std::nullopt;
    }
    const std::string_view text(reinterpret_cast<const char*>(json.data()), json.size());
    // Parsed here only to learn which page file to read; Decode parses the same text again.
    std::optional<AtlasIndex> index = AtlasIndex::Parse(fileName, text, error);
    if (!index) return std::nullopt;
    std::vector<std::uint8_t> png;
    if (!ReadFile(path.parent_path() / index->Page(), png)) {
        error = fileName + ": page '" + index->Page() + "' is missing";
        return std::nullopt;
    }
    return Decode(fileName, text, png, error);
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Create(Decoded decoded) {
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->m_Name = std::move(decoded.name);
    atlas->m_Page = std::make_shared<SpritePage>(Texture::FromPixels(std::move(decoded.page)));
    atlas->m_Sprites.reserve(decoded.index.Entries().size());
    for (const AtlasIndex::Entry& entry : decoded.index.Entries()) {
        // The size before the push is the index the new sprite is about to get, so this line must
        // come first. With a repeated name emplace keeps the earlier entry: both sprites are in
        // the list, but lookup finds the first.
        atlas->m_ByName.emplace(entry.name, atlas->m_Sprites.size());
        atlas->m_Sprites.push_back(std::make_shared<Sprite>(entry, atlas->m_Page));
    }
    return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadFile(const std::string& atlasPath,
                                                   std::string& error) {
    std::optional<Decoded> decoded = DecodeFile(atlasPath, error);
    if (!decoded) return nullptr;
    return Create(std::move(*decoded));
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    auto it = m_ByName.find(std::string(name));
    return it == m_ByName.end() ? nullptr : m_Sprites[it->second];
}

}  // namespace engine
