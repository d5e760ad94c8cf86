#include "engine/Image.h"

#include "engine/AtlasCache.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/SpriteAtlas.h"

namespace engine {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    ++*m_Request;  // a sprite set directly wins over an atlas still on its way
    m_Sprite = std::move(sprite);
}

void Image::SetSprite(const std::string& atlasName, const std::string& spriteName,
                      bool setNativeSize) {
    const int request = ++*m_Request;
    std::weak_ptr<int> token = m_Request;
    auto apply = [this, token, request, atlasName, spriteName,
                  setNativeSize](std::shared_ptr<SpriteAtlas> atlas) {
        auto alive = token.lock();
        if (!alive || *alive != request) return;  // destroyed, or asked for something else
        if (!IsDestroyed()) SetEnabled(true);
        if (!atlas) return;
        std::shared_ptr<Sprite> sprite = atlas->GetSprite(spriteName);
        if (!sprite) {
            Log::Warning("Image: atlas '" + atlasName + "' has no sprite '" + spriteName + "'");
        }
        m_Sprite = std::move(sprite);
        if (setNativeSize) SetNativeSize();
    };
    if (!AtlasCache::Find(atlasName)) SetEnabled(false);
    AtlasCache::Request(atlasName, apply);
}

Vec2 Image::NativeSize() const {
    if (!m_Sprite) return {};
    return m_Sprite->PixelSize() * (100.0f / m_Sprite->PixelsPerUnit());
}

void Image::SetNativeSize() {
    if (!m_Sprite) return;
    RectTransform& rt = Transform();
    rt.SetAnchorMax(rt.AnchorMin());
    rt.SetSizeDelta(NativeSize());
}

void Image::BuildGeometry(const Rect& rect, std::vector<UiVertex>& out) const {
    out.clear();
    ImageGeometry::Options options = m_Options;
    options.pivot = Transform().Pivot();
    if (!m_Sprite) {
        // Without a sprite an image is a plain tinted rectangle.
        ImageGeometry::SpriteFrame frame;
        options.type = options.type == ImageType::Filled ? ImageType::Filled : ImageType::Simple;
        options.preserveAspect = false;
        ImageGeometry::Build(rect, frame, options, out);
        return;
    }
    ImageGeometry::Build(rect, m_Sprite->Frame(), options, out);
}

void Image::Draw(RenderContext& ctx) {
    if (m_Color.a <= 0.0f) return;
    BuildGeometry(Transform().GetRect(), m_Geometry);
    if (m_Geometry.empty()) return;
    m_Vertices.clear();
    for (const UiVertex& v : m_Geometry) m_Vertices.push_back({v.position, m_Color, v.uv});
    static const Texture kNone;
    const Texture& texture =
        !m_Sprite ? kNone : (m_Grey ? m_Sprite->GreyTexture() : m_Sprite->GetTexture());
    ctx.DrawTriangles(texture, m_Vertices);
}

}  // namespace engine
