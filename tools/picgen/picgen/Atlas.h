#pragma once
#include <string>
#include <vector>

#include "picgen/AtlasSprite.h"
#include "picgen/Image.h"

namespace picgen {

// A sprite atlas as the game reads it: a PNG page and a JSON index of named rectangles.
// Builds pages from separate images, writes both files, and reads them back for the
// preview and the checks.
class Atlas {
public:
    // A sprite to be packed; `picture` is set for difference patches.
    struct Entry {
        std::string name;
        Image image;
        std::optional<PixelRect> picture;
    };

    // Packs the entries in their given order onto one tight page.
    static Atlas Build(const std::vector<Entry>& entries);

    const Image& Page() const { return m_Page; }
    const std::vector<AtlasSprite>& Sprites() const { return m_Sprites; }
    const AtlasSprite* Find(const std::string& name) const;
    Image SpriteImage(const AtlasSprite& sprite) const { return m_Page.Crop(sprite.rect); }

    // The JSON index text for a page file called `pageName`.
    std::string IndexText(const std::string& pageName) const;
    // Writes DIR/NAME.atlas and DIR/NAME.png, creating DIR.
    bool Save(const std::string& dir, const std::string& name, std::string* error) const;
    // Reads NAME.atlas and the page beside it; errors name the file and the reason.
    static bool Load(const std::string& atlasPath, Atlas* out, std::string* error);

private:
    Image m_Page;
    std::vector<AtlasSprite> m_Sprites;
};

}  // namespace picgen
