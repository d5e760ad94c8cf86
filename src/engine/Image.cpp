/*
 * Keeps an image's sprite and turns it into triangles for drawing and hit tests. Both go through
 * BuildGeometry, so a touch is tested against the same shape that is drawn. Sprites arrive
 * directly or through an atlas callback, and a shared request counter decides whether a late
 * callback may still act.
 */
#include "engine/Image.h"

#include <algorithm>
#include <cmath>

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
    // Raising the counter makes earlier callbacks stale: after requests 1 and 2, the answer to 1
    // finds 2 and returns. The callback holds the counter weakly, so it expires with the image and
    // `this` is not touched afterwards.
    const int request = ++*m_Request;
    std::weak_ptr<int> token = m_Request;
    auto apply = [this, token, request, atlasName, spriteName,
                  setNativeSize](std::shared_ptr<SpriteAtlas> atlas) {
        auto alive = token.lock();
        if (!alive || *alive != request) return;  // destroyed, or asked for something else
        // Enabling comes before the null check, so a failed atlas load still brings the image
        // back, with the sprite it had.
        if (!IsDestroyed()) SetEnabled(true);
        if (!atlas) return;
        std::shared_ptr<Sprite> sprite = atlas->GetSprite(spriteName);
        if (!sprite) {
            Log::Warning("Image: atlas '" + atlasName + "' has no sprite '" + spriteName + "'");
        }
        m_Sprite = std::move(sprite);
        if (setNativeSize) SetNativeSize();
    };
    // Hiding must precede the request: an answer delivered inside the call would otherwise be
    // hidden again.
    if (!AtlasCache::Find(atlasName)) SetEnabled(false);
    AtlasCache::Request(atlasName, apply);
}

Vec2 Image::NativeSize() const {
    if (!m_Sprite) return {};
    // For example, 200 pixels at 200 pixels per unit give 100 units.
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
    // The node's pivot replaces the one in the stored options on each build.
    options.pivot = Transform().Pivot();
    if (!m_Sprite) {
        // Without a sprite an image is a plain tinted rectangle.
        ImageGeometry::SpriteFrame frame;
        // Filled survives so that a bar without a sprite still shows its amount. Aspect is dropped
        // because the default 1 x 1 frame would force a square.
        options.type = options.type == ImageType::Filled ? ImageType::Filled : ImageType::Simple;
        options.preserveAspect = false;
        ImageGeometry::Build(rect, frame, options, out);
        return;
    }
    ImageGeometry::Build(rect, m_Sprite->Frame(), options, out);
}

bool Image::RaycastContains(Vec2 localPoint) const {
    const Rect rect = Transform().GetRect();
    if (!rect.Contains(localPoint)) return false;
    if (m_AlphaHitThreshold <= 0.0f || !m_Sprite) return true;
    // No alpha reaches a threshold above 1, so every point misses without a pixel lookup.
    if (m_AlphaHitThreshold > 1.0f) return false;
    const PixelBuffer& pixels = m_Sprite->GetTexture().Pixels();
    // With no pixels to read, the whole rectangle counts as hit.
    if (pixels.Empty()) return true;
    // The texel under the point is found through the drawn triangles, so sliced, tiled,
    // filled and kept-aspect images are tested by what they show.
    std::vector<UiVertex> triangles;
    BuildGeometry(rect, triangles);
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const UiVertex& a = triangles[i];
        const UiVertex& b = triangles[i + 1];
        const UiVertex& c = triangles[i + 2];
        const Vec2 ab = b.position - a.position;
        const Vec2 ac = c.position - a.position;
        const Vec2 ap = localPoint - a.position;
        const float det = ab.x * ac.y - ab.y * ac.x;
        // The determinant is twice the signed area; a degenerate triangle is skipped before the
        // division.
        if (std::abs(det) < 1e-9f) continue;
        const float u = (ap.x * ac.y - ap.y * ac.x) / det;
        const float v = (ab.x * ap.y - ab.y * ap.x) / det;
        const float eps = -1e-5f;
        // The small slack lets a point on the edge shared by two triangles hit despite rounding.
        if (u < eps || v < eps || u + v > 1.0f - eps) continue;
        const Vec2 uv = a.uv + (b.uv - a.uv) * u + (c.uv - a.uv) * v;
        // A uv of exactly 1 would give the index `width`, one past the end, hence the clamp.
        const int x = std::clamp(static_cast<int>(uv.x * pixels.width), 0, pixels.width - 1);
        const int y = std::clamp(static_cast<int>(uv.y * pixels.height), 0, pixels.height - 1);
        return pixels.At(x, y).a >= m_AlphaHitThreshold;
    }
    return false;  // a point the image does not cover (a fill's empty part, aspect bars)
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
    DrawMesh(ctx, texture, m_Vertices.data(), m_Vertices.size());
}

}  // namespace engine
