/*
 * Turns marked-up text into textured triangles. Setters that affect the layout only mark it dirty;
 * Draw calls Layout, which rebuilds the vertex batches if needed, and Emit then sends them out
 * with an offset and a colour. The batches hold no final colours, so the text and outline colours
 * can change without a new layout. Measuring and layout both work on the plain text, with the
 * markup kept aside as colour spans.
 */
#include "engine/Text.h"

#include "engine/Font.h"
#include "engine/FontFace.h"
#include "engine/FontLibrary.h"
#include "engine/GlyphCache.h"
#include "engine/RectTransform.h"

namespace engine {

Text::Text() {
    m_Settings.font = FontLibrary::Shared().Default();
}

Text::Text(std::string text) : Text() {
    m_Text = std::move(text);
    // No Invalidate is needed, since a new object starts out dirty.
    m_Shown = RichText::Parse(m_Text);
}

void Text::SetText(std::string text) {
    // Compares the text with its markup, so a change of tags alone still causes a new parse and
    // layout.
    if (text == m_Text) return;
    m_Text = std::move(text);
    m_Shown = RichText::Parse(m_Text);
    Invalidate();
}

void Text::SetFont(const std::string& name) {
    SetFont(FontLibrary::Shared().Get(name));
}

void Text::SetFont(Font* font) {
    if (font == m_Settings.font) return;
    m_Settings.font = font;
    Invalidate();
}

void Text::SetFontSize(int size) {
    if (size == m_Settings.fontSize) return;
    m_Settings.fontSize = size;
    Invalidate();
}

void Text::SetAlignment(TextAnchor anchor) {
    m_Settings.alignment = anchor;
    Invalidate();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    m_Settings.horizontalOverflow = mode;
    Invalidate();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
    m_Settings.verticalOverflow = mode;
    Invalidate();
}

void Text::SetLineSpacing(float spacing) {
    m_Settings.lineSpacing = spacing;
    Invalidate();
}

void Text::SetBestFit(bool on, int minSize, int maxSize) {
    m_Settings.bestFit = on;
    m_Settings.bestFitMinSize = minSize;
    m_Settings.bestFitMaxSize = maxSize;
    Invalidate();
}

// Nothing is invalidated, because the outline is made from the finished batches at draw time.
void Text::SetOutline(bool on, Color color, Vec2 distance) {
    m_Outline = on;
    m_OutlineColor = color;
    m_OutlineDistance = distance;
}

float Text::PreferredWidth() const {
    // A copy, so that measuring leaves the stored size to Rebuild.
    TextSettings s = m_Settings;
    s.size = Transform().GetRect().Size();
    return TextLayout::PreferredWidth(m_Shown.plain, s);
}

float Text::PreferredHeight() const {
    TextSettings s = m_Settings;
    s.size = Transform().GetRect().Size();
    return TextLayout::PreferredHeight(m_Shown.plain, s);
}

const TextLayout& Text::Layout() {
    const Rect rect = Transform().GetRect();
    if (m_Dirty || rect.Size() != m_LaidOutSize) Rebuild(rect);
    return m_Layout;
}

void Text::Rebuild(const Rect& rect) {
    m_Dirty = false;
    m_LaidOutSize = rect.Size();
    m_Settings.size = rect.Size();
    m_Layout.Run(m_Shown.plain, m_Settings);
    // Batches are emptied, not removed, so their vertex storage is reused; those left over stay
    // empty and Emit skips them. This comes before the font check, so a text whose font was taken
    // away draws nothing old.
    for (Batch& b : m_Batches) {
        b.vertices.clear();
        b.marked.clear();
    }
    if (m_Settings.font == nullptr) return;

    struct Key {
        GlyphCache* cache;
        int page;
    };
    std::vector<Key> keys;  // parallel to m_Batches while building
    keys.resize(m_Batches.size(), Key{nullptr, -1});
    std::size_t used = 0;
    // Best fit and clamping can make this differ from the font size that was set, and the glyph
    // images must match the size the layout used.
    const int size = m_Layout.UsedFontSize();
    for (const TextLayout::Glyph& g : m_Layout.Glyphs()) {
        GlyphCache& cache = m_Settings.font->Face(g.face).Glyphs(size);
        const GlyphCache::Glyph& glyph = cache.Get(g.codepoint);
        // Without a page there is nothing to sample, so no quad is made; the layout has already
        // counted the glyph's advance.
        if (glyph.page < 0) continue;
        // Looks for a batch with the same cache and page among those used so far. The cache's
        // address is the key and is used again after the loop, so caches must not move during the
        // build.
        std::size_t bi = 0;
        while (bi < used && !(keys[bi].cache == &cache && keys[bi].page == glyph.page)) ++bi;
        if (bi == used) {
            if (used == m_Batches.size()) {
                m_Batches.emplace_back();
                keys.push_back({});
            }
            keys[used] = {&cache, glyph.page};
            ++used;
        }
        // Glyph positions are relative to the rectangle's corner, with y pointing up. With rect.x
        // -50, g.x 10, offset 1 and width 8, the quad runs from -39 to -31.
        const float x0 = rect.x + g.x + glyph.offset.x;
        const float y0 = rect.y + g.baseline + glyph.offset.y;
        const float x1 = x0 + glyph.size.x;
        const float y1 = y0 + glyph.size.y;
        const Rect& uv = glyph.uv;
        Color tint = Color::White();
        char marked = 0;
        // The innermost span comes first.
        for (const RichText::Span& span : m_Shown.spans) {
            // The end is exclusive: a span from 2 to 5 colours glyphs 2, 3 and 4.
            if (g.index < span.begin || g.index >= span.end) continue;
            tint = span.color;
            marked = 1;
            break;
        }
        // The lower edge takes the larger v, because v grows downwards in the texture while y
        // grows upwards here.
        const Vertex bl{{x0, y0}, tint, {uv.x, uv.y + uv.h}};
        const Vertex br{{x1, y0}, tint, {uv.x + uv.w, uv.y + uv.h}};
        const Vertex tr{{x1, y1}, tint, {uv.x + uv.w, uv.y}};
        const Vertex tl{{x0, y1}, tint, {uv.x, uv.y}};
        // Two triangles without an index buffer, so six vertices; the marks must grow by six as
        // well to stay parallel.
        m_Batches[bi].vertices.insert(m_Batches[bi].vertices.end(), {bl, br, tr, bl, tr, tl});
        m_Batches[bi].marked.insert(m_Batches[bi].marked.end(), 6, marked);
    }
    // Upload the pages only now: every glyph this text needs is on them.
    for (std::size_t i = 0; i < used; ++i) {
        m_Batches[i].texture = keys[i].cache->PageTexture(keys[i].page);
    }
}

void Text::Emit(RenderContext& ctx, Vec2 offset, Color color, bool outline) {
    for (const Batch& batch : m_Batches) {
        if (batch.vertices.empty()) continue;
        m_Scratch.clear();
        for (std::size_t i = 0; i < batch.vertices.size(); ++i) {
            const Vertex& v = batch.vertices[i];
            // Marked glyphs take the markup's colour and the text's transparency.
            const Color c = !outline && batch.marked[i] != 0
                                ? Color{v.color.r, v.color.g, v.color.b, v.color.a * color.a}
                                : color;
            m_Scratch.push_back({v.position + offset, c, v.uv});
        }
        DrawMesh(ctx, batch.texture, m_Scratch.data(), m_Scratch.size());
    }
}

void Text::Draw(RenderContext& ctx) {
    Layout();
    // A fully transparent text is still drawn when it has an outline.
    if (m_Color.a <= 0.0f && !m_Outline) return;
    if (m_Outline) {
        const Vec2 d = m_OutlineDistance;
        // Four diagonal and four straight shifts, sent before the text itself so that it lies on
        // top; an outlined text therefore emits its batches nine times.
        const Vec2 offsets[] = {{d.x, d.y}, {-d.x, d.y}, {d.x, -d.y}, {-d.x, -d.y},
                                {d.x, 0},   {-d.x, 0},   {0, d.y},    {0, -d.y}};
        for (Vec2 o : offsets) Emit(ctx, o, m_OutlineColor, true);
    }
    Emit(ctx, {0, 0}, m_Color, false);
}

}  // namespace engine
