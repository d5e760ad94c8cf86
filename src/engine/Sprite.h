#pragma once
// One region of an atlas page: where it lies on the page, its nine-slice border, pivot and
// pixels per unit, and for a picture's difference patch the rectangle it covers in the
// picture. Sprites share their page texture; the grey look of the page is made the first
// time any of its sprites is drawn grey.

#include <memory>
#include <optional>
#include <string>

#include "engine/AtlasIndex.h"
#include "engine/ImageGeometry.h"
#include "engine/Math.h"
#include "engine/Texture.h"

namespace engine {

// The page texture shared by every sprite of one atlas.
class SpritePage {
public:
    explicit SpritePage(Texture texture) : m_Texture(std::move(texture)) {}
    const Texture& Normal() const { return m_Texture; }
    // The page with every pixel turned to its luminance (made once, on first use).
    const Texture& Grey();

private:
    Texture m_Texture;
    Texture m_Grey;
};

class Sprite {
public:
    Sprite(const AtlasIndex::Entry& entry, std::shared_ptr<SpritePage> page);
    // A sprite that shows a whole texture (pictures made at run time).
    static std::shared_ptr<Sprite> FromTexture(std::string name, Texture texture,
                                               float ppu = 100.0f);

    const std::string& Name() const { return m_Name; }
    // Page pixels, origin top-left of the page.
    const Rect& TextureRect() const { return m_Rect; }
    const SpriteBorder& Border() const { return m_Border; }
    Vec2 Pivot() const { return m_Pivot; }
    float PixelsPerUnit() const { return m_Ppu; }
    Vec2 PixelSize() const { return m_Rect.Size(); }

    // Picture units, origin lower-left of the picture; only difference patches have one.
    std::optional<Rect> pictureRect;

    const Texture& GetTexture() const { return m_Page->Normal(); }
    const Texture& GreyTexture() const { return m_Page->Grey(); }
    // What the image geometry needs: page uv, pixel size, border and ppu.
    ImageGeometry::SpriteFrame Frame() const;

private:
    std::string m_Name;
    Rect m_Rect;
    SpriteBorder m_Border;
    Vec2 m_Pivot{0.5f, 0.5f};
    float m_Ppu = 100.0f;
    std::shared_ptr<SpritePage> m_Page;
};

}  // namespace engine
