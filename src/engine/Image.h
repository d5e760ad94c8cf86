#pragma once
// Draws a sprite in its node's rectangle: tinted, simple, sliced, tiled or filled (bars,
// radial timers), optionally keeping the sprite's aspect, optionally in the grey look of
// locked items. An image may be given an atlas name and a sprite name; when that atlas is
// not loaded the image stays hidden, asks for the atlas and shows the sprite when it comes.

#include <memory>
#include <string>
#include <vector>

#include "engine/Graphic.h"
#include "engine/ImageGeometry.h"
#include "engine/Math.h"
#include "engine/RenderContext.h"

namespace engine {

class Sprite;

class Image : public Graphic {
public:
    Image() = default;
    explicit Image(std::shared_ptr<Sprite> sprite) : m_Sprite(std::move(sprite)) {}

    const std::shared_ptr<Sprite>& GetSprite() const { return m_Sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    // Puts `spriteName` of atlas `atlasName` on the image now when the atlas is cached,
    // otherwise hides the image until the atlas arrives (see AtlasCache::Request). A sprite
    // the atlas lacks leaves the image without a sprite and is logged.
    void SetSprite(const std::string& atlasName, const std::string& spriteName,
                   bool setNativeSize = false);

    Color GetColor() const { return m_Color; }
    void SetColor(Color color) { m_Color = color; }
    float Alpha() const { return m_Color.a; }
    void SetAlpha(float alpha) { m_Color.a = alpha; }

    bool RaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool on) { m_RaycastTarget = on; }
    // Touches on pixels whose alpha is below the threshold pass through; 0 (the default)
    // makes the whole rectangle hit. Only an image with a sprite is tested by alpha.
    float AlphaHitTestMinimumThreshold() const { return m_AlphaHitThreshold; }
    void SetAlphaHitTestMinimumThreshold(float threshold) { m_AlphaHitThreshold = threshold; }

    ImageType Type() const { return m_Options.type; }
    void SetType(ImageType type) { m_Options.type = type; }
    FillMethod GetFillMethod() const { return m_Options.fillMethod; }
    void SetFillMethod(FillMethod method) { m_Options.fillMethod = method; }
    int FillOrigin() const { return m_Options.fillOrigin; }
    void SetFillOrigin(int origin) { m_Options.fillOrigin = origin; }
    bool FillClockwise() const { return m_Options.fillClockwise; }
    void SetFillClockwise(bool clockwise) { m_Options.fillClockwise = clockwise; }
    float FillAmount() const { return m_Options.fillAmount; }
    void SetFillAmount(float amount) { m_Options.fillAmount = Clamp01(amount); }
    bool FillCenter() const { return m_Options.fillCenter; }
    void SetFillCenter(bool on) { m_Options.fillCenter = on; }
    bool PreserveAspect() const { return m_Options.preserveAspect; }
    void SetPreserveAspect(bool on) { m_Options.preserveAspect = on; }

    // Draws the sprite desaturated (luminance, alpha kept).
    bool IsGrey() const { return m_Grey; }
    void SetGrey(bool grey) { m_Grey = grey; }

    // The sprite's size in units: its pixels at 100 pixels per unit.
    Vec2 NativeSize() const;
    // Gives the rectangle the native size with both anchors at the lower-left one (so the
    // size no longer follows the parent). No sprite: nothing changes.
    void SetNativeSize();

    // The triangles this image draws for a rectangle (own space), for tests and effects.
    void BuildGeometry(const Rect& rect, std::vector<UiVertex>& out) const;

    void Draw(RenderContext& ctx) override;
    bool IsRaycastTarget() const override { return m_RaycastTarget; }
    bool RaycastContains(Vec2 localPoint) const override;

private:
    std::shared_ptr<Sprite> m_Sprite;
    Color m_Color = Color::White();
    bool m_RaycastTarget = true;
    bool m_Grey = false;
    float m_AlphaHitThreshold = 0.0f;
    ImageGeometry::Options m_Options;
    // Identifies the latest atlas request; an answer to an older one is ignored.
    std::shared_ptr<int> m_Request = std::make_shared<int>(0);
    std::vector<UiVertex> m_Geometry;  // reused every frame
    std::vector<Vertex> m_Vertices;
};

}  // namespace engine
