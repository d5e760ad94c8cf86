#pragma once
// A loaded sprite atlas: one PNG page and its index. Loading is split in two so that the
// slow half can run on a worker thread: Decode (read, parse, check, decode the PNG; no
// renderer calls) and Create (make the page texture and the sprites; main thread).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/AtlasIndex.h"
#include "engine/PixelBuffer.h"
#include "engine/Sprite.h"

namespace engine {

class SpriteAtlas {
public:
    // What a worker thread hands back: the checked index and the page's pixels.
    struct Decoded {
        std::string name;  // the index file's base name, "GameStage_12"
        AtlasIndex index;
        PixelBuffer page;
    };

    // From the bytes of the index and of its page. `atlasFileName` names the index in errors
    // and gives the atlas its name. Thread-safe.
    static std::optional<Decoded> Decode(std::string_view atlasFileName, std::string_view json,
                                         const std::vector<std::uint8_t>& png, std::string& error);
    // Reads NAME.atlas and the page it names from the same folder. Thread-safe.
    static std::optional<Decoded> DecodeFile(const std::string& atlasPath, std::string& error);
    // Main thread.
    static std::shared_ptr<SpriteAtlas> Create(Decoded decoded);
    static std::shared_ptr<SpriteAtlas> LoadFile(const std::string& atlasPath, std::string& error);

    const std::string& Name() const { return m_Name; }
    // Null when the atlas has no sprite of that name.
    std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
    // Every sprite in the order the index lists them.
    const std::vector<std::shared_ptr<Sprite>>& GetSprites() const { return m_Sprites; }
    std::size_t SpriteCount() const { return m_Sprites.size(); }
    const Texture& PageTexture() const { return m_Page->Normal(); }

private:
    std::string m_Name;
    std::shared_ptr<SpritePage> m_Page;
    std::vector<std::shared_ptr<Sprite>> m_Sprites;
    std::unordered_map<std::string, std::size_t> m_ByName;
};

}  // namespace engine
