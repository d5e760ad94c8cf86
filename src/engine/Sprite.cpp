/*
 * Ties a named rectangle of a shared texture page to the numbers needed to draw it, and makes a
 * grey copy of the page on demand. Sprites hold the page by shared pointer, so one grey copy
 * serves all sprites on it.
 */
#include "engine/Sprite.h"

namespace engine {

const Texture& SpritePage::Grey() {
    // Built on the first call and returned from then on; without a texture the empty one is handed
    // back.
    if (m_Grey || !m_Texture) return m_Grey ? m_Grey : m_Texture;
    PixelBuffer pixels = m_Texture.Pixels();
    for (std::size_t i = 0; i + 3 < pixels.rgba.size(); i += 4) {
        std::uint8_t* p = pixels.rgba.data() + i;
        // The weights add up to 256, so white stays 255 and pure red becomes 76. Alpha is left
        // alone.
        const unsigned luma = (p[0] * 77u + p[1] * 150u + p[2] * 29u) >> 8;  // Rec. 601
        p[0] = p[1] = p[2] = static_cast<std::uint8_t>(luma);
    }
    m_Grey = Texture::FromPixels(std::move(pixels), m_Texture.Filter());
    return m_Grey;
}

Sprite::Sprite(const AtlasIndex::Entry& entry, std::shared_ptr<SpritePage> page)
    : m_Name(entry.name),
      m_Rect(entry.rect),
      m_Border(entry.border),
      m_Pivot(entry.pivot),
      m_Ppu(entry.ppu),
      m_Page(std::move(page)) {
    pictureRect = entry.pictureRect;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::string name, Texture texture, float ppu) {
    AtlasIndex::Entry entry;
    entry.name = std::move(name);
    entry.rect = {0, 0, static_cast<float>(texture.Width()), static_cast<float>(texture.Height())};
    entry.ppu = ppu > 0 ? ppu : 100.0f;
    return std::make_shared<Sprite>(entry, std::make_shared<SpritePage>(std::move(texture)));
}

ImageGeometry::SpriteFrame Sprite::Frame() const {
    ImageGeometry::SpriteFrame frame;
    const Texture& texture = m_Page->Normal();
    const float pw = texture ? static_cast<float>(texture.Width()) : m_Rect.w;
    const float ph = texture ? static_cast<float>(texture.Height()) : m_Rect.h;
    // Page fractions: 32 pixels at x = 64 on a page 256 wide give u = 0.25 and a width of 0.125.
    frame.uv = {m_Rect.x / pw, m_Rect.y / ph, m_Rect.w / pw, m_Rect.h / ph};
    frame.pixelSize = m_Rect.Size();
    frame.border = m_Border;
    frame.ppu = m_Ppu;
    return frame;
}

}  // namespace engine
