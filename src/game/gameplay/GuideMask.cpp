#include "game/gameplay/GuideMask.h"

#include <algorithm>
#include <cmath>

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/RenderContext.h"

namespace game {

void GuideMask::Subtract(const engine::Rect& area, const std::vector<engine::Rect>& holes,
                         std::vector<engine::Rect>& out) {
    out.clear();
    // Horizontal bands between the holes' top and bottom edges; inside a band every hole
    // either spans it fully or not at all, so each band splits into plain x intervals.
    // Kept between calls so a frame of the overlay allocates nothing.
    static thread_local std::vector<float> edges;
    static thread_local std::vector<std::pair<float, float>> cuts;
    edges.assign({area.YMin(), area.YMax()});
    for (const auto& h : holes) {
        edges.push_back(std::clamp(h.YMin(), area.YMin(), area.YMax()));
        edges.push_back(std::clamp(h.YMax(), area.YMin(), area.YMax()));
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const float y0 = edges[i];
        const float y1 = edges[i + 1];
        const float mid = (y0 + y1) * 0.5f;
        cuts.clear();
        for (const auto& h : holes) {
            if (mid > h.YMin() && mid < h.YMax()) cuts.emplace_back(h.XMin(), h.XMax());
        }
        std::sort(cuts.begin(), cuts.end());
        float x = area.XMin();
        for (const auto& [c0, c1] : cuts) {
            if (c0 > x) out.push_back({x, y0, std::min(c0, area.XMax()) - x, y1 - y0});
            x = std::max(x, c1);
        }
        if (x < area.XMax()) out.push_back({x, y0, area.XMax() - x, y1 - y0});
    }
    std::erase_if(out, [](const engine::Rect& r) { return r.w <= 0.0f || r.h <= 0.0f; });
}

engine::Vec2 GuideMask::SnapToPixel(engine::Vec2 world) {
    // Pieces that meet between two pixels leave a seam; on whole pixels they tile exactly.
    const engine::App* app = engine::App::Current();
    if (app == nullptr) return world;
    const engine::Vec2 screen = app->CanvasToScreen(world);
    return app->ScreenToCanvas({std::round(screen.x), std::round(screen.y)});
}

void GuideMask::Draw(engine::RenderContext& ctx) {
    const auto& own = GetNode().Transform();
    m_HoleRects.clear();
    for (const auto& ref : m_Holes) {
        engine::Node* hole = ref.Get();
        if (hole == nullptr || !hole->ActiveInHierarchy()) continue;
        const auto corners = hole->Transform().GetWorldCorners();
        const engine::Vec2 a = own.WorldToLocal(SnapToPixel(corners[0]));
        const engine::Vec2 b = own.WorldToLocal(SnapToPixel(corners[2]));
        m_HoleRects.push_back(
            {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
    }
    Subtract(own.GetRect(), m_HoleRects, m_Pieces);
    for (const auto& piece : m_Pieces) ctx.FillRect(piece, color);
}

}  // namespace game
