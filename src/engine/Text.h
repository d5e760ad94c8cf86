#pragma once
// Draws a UTF-8 string in its node's rectangle with a font and its fallback chain:
// alignment, wrapping, truncation, line spacing, best fit, an optional outline and colour
// markup ("<color=red>3</color>", RichText). The layout is redone only when the text, a
// setting or the rectangle's size changes.

#include <string>
#include <vector>

#include "engine/Graphic.h"
#include "engine/Math.h"
#include "engine/RenderContext.h"
#include "engine/RichText.h"
#include "engine/TextLayout.h"

namespace engine {

class Font;

class Text : public Graphic {
public:
    Text();
    explicit Text(std::string text);

    // The text as set, markup included.
    const std::string& GetText() const { return m_Text; }
    void SetText(std::string text);
    // The text as shown, without markup.
    const std::string& ShownText() const { return m_Shown.plain; }

    Font* GetFont() const { return m_Settings.font; }
    // By name through the shared font library ("Default", "Bold", a shipped font file).
    void SetFont(const std::string& name);
    void SetFont(Font* font);
    int FontSize() const { return m_Settings.fontSize; }
    void SetFontSize(int size);
    Color GetColor() const { return m_Color; }
    void SetColor(Color color) { m_Color = color; }
    TextAnchor Alignment() const { return m_Settings.alignment; }
    void SetAlignment(TextAnchor anchor);
    HorizontalWrapMode HorizontalOverflow() const { return m_Settings.horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode VerticalOverflow() const { return m_Settings.verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode mode);
    float LineSpacing() const { return m_Settings.lineSpacing; }
    void SetLineSpacing(float spacing);
    bool BestFit() const { return m_Settings.bestFit; }
    void SetBestFit(bool on, int minSize = 10, int maxSize = 40);
    int BestFitMinSize() const { return m_Settings.bestFitMinSize; }
    int BestFitMaxSize() const { return m_Settings.bestFitMaxSize; }

    // A ring of copies behind the text, `distance` units away.
    bool HasOutline() const { return m_Outline; }
    void SetOutline(bool on, Color color = Color::Black(), Vec2 distance = {1, -1});

    bool RaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool on) { m_RaycastTarget = on; }

    // The size the text wants for layout: unwrapped width, height wrapped at the width.
    float PreferredWidth() const;
    float PreferredHeight() const;
    // The layout for the current rectangle (recomputed when something changed).
    const TextLayout& Layout();

    void Draw(RenderContext& ctx) override;
    bool IsRaycastTarget() const override { return m_RaycastTarget; }

private:
    void Invalidate() { m_Dirty = true; }
    void Rebuild(const Rect& rect);
    // `outline`: the ring behind the text, which ignores the markup's colours.
    void Emit(RenderContext& ctx, Vec2 offset, Color color, bool outline);

    std::string m_Text;
    RichText::Parsed m_Shown;
    TextSettings m_Settings;
    Color m_Color = Color::Black();
    bool m_RaycastTarget = true;
    bool m_Outline = false;
    Color m_OutlineColor = Color::Black();
    Vec2 m_OutlineDistance{1, -1};

    TextLayout m_Layout;
    bool m_Dirty = true;
    Vec2 m_LaidOutSize{-1, -1};
    // Glyph quads grouped by the texture page they come from; reused every frame.
    struct Batch {
        Texture texture;
        std::vector<Vertex> vertices;  // white, or the markup's colour where `marked`
        std::vector<char> marked;      // per vertex
    };
    std::vector<Batch> m_Batches;
    std::vector<Vertex> m_Scratch;
};

}  // namespace engine
