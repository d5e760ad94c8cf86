#include "game/ui/WidgetComponents.h"

#include <optional>
#include <string>

#include "engine/ComponentFactory.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/PolygonCollider2D.h"
#include "engine/TemplateContext.h"
#include "engine/TemplateFields.h"
#include "game/ui/CircleHollowGraphicRect.h"
#include "game/ui/GraphicRect.h"
#include "game/ui/RectHollowGraphicRect.h"
#include "game/ui/UIAlphaButton.h"
#include "game/ui/UIPolygonButton.h"

namespace game {
namespace {

// Resolves an optional path property once the whole tree exists and hands the node over.
template <typename Fn>
void DeferPath(engine::Node& node, engine::TemplateContext& ctx, const std::string& field,
               const std::optional<std::string>& path, Fn use) {
    if (!path) return;
    engine::NodeRef from = node.Ref();
    ctx.Defer([from, field, path = *path, use](std::string& error) {
        std::string why;
        engine::Node* target = engine::TemplateContext::Resolve(*from.Get(), path, why);
        if (!target) {
            error = field + ": " + why;
            return false;
        }
        use(*target);
        return true;
    });
}

void ReadRaycast(GraphicRect& rect, engine::TemplateFields& f) {
    if (auto v = f.Bool("raycastTarget")) rect.SetRaycastTarget(*v);
}

bool BuildGraphicRect(engine::Node& node, engine::TemplateFields& f, engine::TemplateContext&) {
    ReadRaycast(*node.AddComponent<GraphicRect>(), f);
    return f.Finish();
}

bool BuildRectHollow(engine::Node& node, engine::TemplateFields& f,
                     engine::TemplateContext& ctx) {
    auto* rect = node.AddComponent<RectHollowGraphicRect>();
    ReadRaycast(*rect, f);
    DeferPath(node, ctx, "RectHollowGraphicRect.Hollow", f.String("Hollow"),
              [rect](engine::Node& hole) { rect->Hollow = hole.Ref(); });
    return f.Finish();
}

bool BuildCircleHollow(engine::Node& node, engine::TemplateFields& f,
                       engine::TemplateContext& ctx) {
    auto* rect = node.AddComponent<CircleHollowGraphicRect>();
    ReadRaycast(*rect, f);
    if (auto v = f.Vector("Center")) rect->Center = *v;
    if (auto v = f.Float("Radius")) rect->Radius = *v;
    DeferPath(node, ctx, "CircleHollowGraphicRect.CircleParent", f.String("CircleParent"),
              [rect](engine::Node& parent) { rect->CircleParent = parent.Ref(); });
    return f.Finish();
}

bool BuildPolygonButton(engine::Node& node, engine::TemplateFields& f,
                        engine::TemplateContext& ctx) {
    auto* button = node.AddComponent<UIPolygonButton>();
    if (auto v = f.Bool("raycastTarget")) button->SetRaycastTarget(*v);
    const auto path = f.String("areaPolygon");
    engine::NodeRef from = node.Ref();
    ctx.Defer([from, path, button](std::string& error) {
        engine::Node* target = from.Get();
        if (path) {
            std::string why;
            target = engine::TemplateContext::Resolve(*from.Get(), *path, why);
            if (!target) {
                error = "UIPolygonButton.areaPolygon: " + why;
                return false;
            }
        }
        if (!target->GetComponent<engine::PolygonCollider2D>()) {
            error = "UIPolygonButton: needs a PolygonCollider2D on '" + target->Name() + "'";
            return false;
        }
        button->SetPolygon(*target);
        return true;
    });
    return f.Finish();
}

bool BuildAlphaButton(engine::Node& node, engine::TemplateFields& f,
                      engine::TemplateContext& ctx) {
    node.AddComponent<UIAlphaButton>();
    engine::NodeRef from = node.Ref();
    ctx.Defer([from](std::string& error) {
        if (from.Get()->GetComponent<engine::Image>()) return true;
        error = "UIAlphaButton: needs an Image on the same node";
        return false;
    });
    return f.Finish();
}

}  // namespace

void WidgetComponents::Register() {
    engine::ComponentFactory::Register("GraphicRect", BuildGraphicRect);
    engine::ComponentFactory::Register("RectHollowGraphicRect", BuildRectHollow);
    engine::ComponentFactory::Register("CircleHollowGraphicRect", BuildCircleHollow);
    engine::ComponentFactory::Register("UIPolygonButton", BuildPolygonButton);
    engine::ComponentFactory::Register("UIAlphaButton", BuildAlphaButton);
}

}  // namespace game
