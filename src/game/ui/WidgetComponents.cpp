/*
 * Builds widget components from template data. A builder adds its component to the node, copies
 * over the fields the template gives and leaves the others at the component's own defaults.
 * Whatever depends on another node, or on a sibling component, is put off with ctx.Defer until the
 * tree exists, and a deferred step reports trouble through its error string. Problems found while
 * reading go to f.Fail, and the normal way out of a builder is f.Finish(). Register ties the type
 * names used in templates to these builders.
 */
#include "game/ui/WidgetComponents.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ComponentFactory.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/PolygonCollider2D.h"
#include "engine/TemplateContext.h"
#include "engine/TemplateFields.h"
#include "game/ui/CircleHollowGraphicRect.h"
#include "engine/Graphic.h"
#include "game/ui/Flip.h"
#include "game/ui/Gradient.h"
#include "game/ui/GraphicRect.h"
#include "game/ui/TextOutline.h"
#include "game/ui/DynamicSetResolution.h"
#include "game/ui/UIOrientation.h"
#include "game/ui/QKCardView.h"
#include "game/ui/QKPageView.h"
#include "game/ui/ScrollListComponents.h"
#include "game/ui/TemplateSlot.h"
#include "game/ui/RectHollowGraphicRect.h"
#include "game/ui/UIAlphaButton.h"
#include "game/ui/UIPolygonButton.h"

namespace game {
namespace {

// Resolves an optional path property once the whole tree exists and hands the node over.
template <typename Fn>
void DeferPath(engine::Node& node, engine::TemplateContext& ctx, const std::string& field,
               const std::optional<std::string>& path, Fn use) {
    // An absent path defers nothing, so the target field keeps its default and no error is raised.
    if (!path) return;
    // The deferred step runs after this call has returned, so it holds a node reference and its
    // own copies of the field name and path. Whatever `use` captures has to live until then as
    // well.
    engine::NodeRef from = node.Ref();
    ctx.Defer([from, field, path = *path, use](std::string& error) {
        std::string why;
        engine::Node* target = engine::TemplateContext::Resolve(*from.Get(), path, why);
        if (!target) {
            // The field name goes in front of the reason, so a message reads like
            // "QKCardView.pageParent: ..." and points at the property to correct.
            error = field + ": " + why;
            return false;
        }
        use(*target);
        return true;
    });
}

// Shared by the three rect builders. A missing "raycastTarget" leaves the component's setting
// untouched.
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
    // The hole is stored as a node reference once it has been resolved. Until the deferred steps
    // have run, Hollow is still at its default.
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
    // Center and Radius are plain values and are set at once, while the parent node may not have
    // been built yet and has to wait.
    DeferPath(node, ctx, "CircleHollowGraphicRect.CircleParent", f.String("CircleParent"),
              [rect](engine::Node& parent) { rect->CircleParent = parent.Ref(); });
    return f.Finish();
}

// The polygon comes from the node named by "areaPolygon" or, without that field, from the button's
// own node. Either way the node must carry a PolygonCollider2D.
bool BuildPolygonButton(engine::Node& node, engine::TemplateFields& f,
                        engine::TemplateContext& ctx) {
    auto* button = node.AddComponent<UIPolygonButton>();
    if (auto v = f.Bool("raycastTarget")) button->SetRaycastTarget(*v);
    const auto path = f.String("areaPolygon");
    engine::NodeRef from = node.Ref();
    // Deferred even when no path is given, because the collider on the button's own node may be
    // added after this component.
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
        // Checked on the final target, so one test covers both the named node and the button's own
        // node. SetPolygon is reached only with a collider present.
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
    // Looking for the Image only now makes the order of the components within the node irrelevant.
    ctx.Defer([from](std::string& error) {
        if (from.Get()->GetComponent<engine::Image>()) return true;
        error = "UIAlphaButton: needs an Image on the same node";
        return false;
    });
    return f.Finish();
}

// Reads a list of number pairs, so [[0, 1], [0.5, 2]] adds two points. A missing key counts as
// success and adds nothing. Points are appended to `out`, and those read before a malformed entry
// stay there when the function returns false.
bool ReadPoints(engine::TemplateFields& f, const char* key, std::vector<engine::Vec2>& out) {
    const nlohmann::json* raw = f.Raw(key);
    if (!raw) return true;
    if (!raw->is_array()) {
        f.Fail(key, "expected [[x, y], ...]");
        return false;
    }
    for (const auto& p : *raw) {
        // The size is tested before p[0] and p[1] are read, since indexing a const JSON array past
        // its end is undefined.
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
            f.Fail(key, "expected [[x, y], ...] of numbers");
            return false;
        }
        out.push_back({p[0].get<float>(), p[1].get<float>()});
    }
    return true;
}

bool BuildPageView(engine::Node& node, engine::TemplateFields& f, engine::TemplateContext& ctx) {
    auto* view = node.AddComponent<QKPageView>();
    if (auto v = f.Int("TotalPageNum")) view->TotalPageNum = *v;
    if (auto v = f.Float("m_PivotX")) view->m_PivotX = *v;
    if (auto v = f.Bool("m_DisableDrag")) view->m_DisableDrag = *v;
    std::vector<std::string> paths;
    if (const nlohmann::json* items = f.Raw("m_Items")) {
        // A value that is not an array is replaced by a list holding one null, which fails the
        // string test below. A wrong container and a wrong element thus share one error message.
        for (const auto& p : items->is_array() ? *items : nlohmann::json::array({nullptr})) {
            if (!p.is_string()) {
                f.Fail("m_Items", "expected a list of page view paths");
                return false;
            }
            paths.push_back(p.get<std::string>());
        }
    }
    engine::NodeRef from = node.Ref();
    // The paths are captured by value because the local list is gone when the step runs. An empty
    // list "[]" leads to the same result as a missing one.
    ctx.Defer([from, paths, view](std::string& error) {
        engine::Node& self = *from.Get();
        if (paths.empty()) {
            // Without a list every child is a page view of the ring.
            for (const auto& child : self.Children()) view->m_Items.push_back(child->Ref());
            return true;
        }
        // Pages are added in the order of the list, which need not be the order of the children.
        for (const std::string& path : paths) {
            std::string why;
            engine::Node* target = engine::TemplateContext::Resolve(self, path, why);
            if (!target) {
                error = "QKPageView.m_Items: " + why;
                return false;
            }
            view->m_Items.push_back(target->Ref());
        }
        return true;
    });
    return f.Finish();
}

bool BuildCardView(engine::Node& node, engine::TemplateFields& f, engine::TemplateContext& ctx) {
    auto* view = node.AddComponent<QKCardView>();
    if (auto v = f.Vector("offset")) view->offset = *v;
    if (auto v = f.Float("mMoveSpeed")) view->mMoveSpeed = *v;
    if (auto v = f.Float("m_ReduceScale")) view->m_ReduceScale = *v;
    // Pairs each key with the address of its flag, so a new boolean option needs just one more
    // entry here.
    for (auto [key, field] : {std::pair{"IfLoop", &view->IfLoop}, {"m_IsScale", &view->m_IsScale},
                              {"m_ChangeAlpha", &view->m_ChangeAlpha},
                              {"m_ChangeColor", &view->m_ChangeColor},
                              {"m_AutoChangeTop", &view->m_AutoChangeTop},
                              {"m_UseCurve", &view->m_UseCurve},
                              {"mDisableDrag", &view->mDisableDrag}}) {
        if (auto v = f.Bool(key)) *field = *v;
    }
    // The curves are read in turn and the first bad one ends the build, so PosCurve is not looked
    // at when ScaleCurve is malformed.
    if (!ReadPoints(f, "ScaleCurve", view->ScaleCurve.keys) ||
        !ReadPoints(f, "PosCurve", view->PosCurve.keys)) {
        return false;
    }
    // Returns null both for a missing key and for a failed load. Only the failure is reported, so
    // callers can simply skip a null result.
    const auto load = [&](const char* key) -> std::shared_ptr<const engine::Template> {
        const auto path = f.String(key);
        if (!path) return nullptr;
        std::string error;
        auto templ = ScrollListComponents::LoadItemTemplate(*path, ctx.File(), error);
        if (!templ) f.Fail(key, error);
        return templ;
    };
    if (auto card = load("template")) view->SetTemplate(std::move(card));
    auto page = load("pageTemplate");
    const auto pageParent = f.String("pageParent");
    // Tested on the loaded template, so a page template that failed to load does not raise this
    // second message. A "pageParent" without a page template has no effect.
    if (page && !pageParent) f.Fail("pageTemplate", "needs \"pageParent\" (where companions go)");
    if (page && pageParent) {
        // The lambda shares ownership of the page template, which keeps it alive until the parent
        // node can be resolved.
        DeferPath(node, ctx, "QKCardView.pageParent", pageParent,
                  [view, page](engine::Node& parent) { view->SetPageTemplate(page, parent); });
    }
    return f.Finish();
}

// Unlike the templates of the card view, the one here is mandatory: a missing path or a failed
// load ends the build before SetTemplate.
bool BuildTemplateSlot(engine::Node& node, engine::TemplateFields& f,
                       engine::TemplateContext& ctx) {
    auto* slot = node.AddComponent<TemplateSlot>();
    const auto path = f.String("template");
    if (!path) {
        f.Fail("template", "is required (the path of the template to copy)");
        return false;
    }
    std::string error;
    auto templ = ScrollListComponents::LoadItemTemplate(*path, ctx.File(), error);
    if (!templ) {
        f.Fail("template", error);
        return false;
    }
    slot->SetTemplate(std::move(templ));
    return f.Finish();
}

// A mesh effect rewrites the mesh of a graphic (an Image or a Text) on its own node.
void NeedGraphic(engine::Node& node, engine::TemplateContext& ctx, const char* type) {
    // `type` is captured as a bare pointer, so callers must pass a string that outlives the
    // deferred step, such as the literals used below.
    engine::NodeRef from = node.Ref();
    ctx.Defer([from, type](std::string& error) {
        if (from.Get()->GetComponent<engine::Graphic>()) return true;
        error = std::string(type) + ": needs an Image or a Text on the same node";
        return false;
    });
}

bool BuildTextOutline(engine::Node& node, engine::TemplateFields& f, engine::TemplateContext& ctx) {
    auto* outline = node.AddComponent<TextOutline>();
    if (auto v = f.Colour("OutlineColor")) outline->OutlineColor = *v;
    if (auto v = f.Int("OutlineWidth")) {
        // A negative width is reported and then stored as 0, so -3 gives an error while the
        // component never holds a negative value.
        if (*v < 0) f.Fail("OutlineWidth", "must not be negative");
        outline->OutlineWidth = std::max(*v, 0);
    }
    if (auto v = f.String("OutlineMat")) {
        // Done before the lookup, so that finding the outline shader by name does not depend on
        // Register having been called.
        TextOutline::RegisterShader();
        auto shader = engine::Shader::Find(*v);
        if (!shader) f.Fail("OutlineMat", "no shader named \"" + *v + "\"");
        outline->OutlineMat = std::make_shared<engine::Material>(shader);
    }
    NeedGraphic(node, ctx, "TextOutline");
    return f.Finish();
}

bool BuildFlip(engine::Node& node, engine::TemplateFields& f, engine::TemplateContext& ctx) {
    auto* flip = node.AddComponent<Flip>();
    // Maps the spelling used in templates to the enum. A new flip type has to be added to this
    // table before a template can name it.
    if (auto v = f.Enum<EFlipType>("FlipType",
                                   {{"Horizontal", EFlipType::Horizontal},
                                    {"Vertical", EFlipType::Vertical},
                                    {"HorizontalAndVertical", EFlipType::HorizontalAndVertical}})) {
        flip->SetFlipType(*v);
    }
    NeedGraphic(node, ctx, "Flip");
    return f.Finish();
}

bool BuildGradient(engine::Node& node, engine::TemplateFields& f, engine::TemplateContext& ctx) {
    auto* gradient = node.AddComponent<Gradient>();
    if (auto v = f.Colour("Color1")) gradient->Color1 = *v;
    if (auto v = f.Colour("Color2")) gradient->Color2 = *v;
    if (auto v = f.Float("Angle")) gradient->Angle = *v;
    // The colours and the angle can be set at once, but the graphic they act on may still be
    // missing, so that check is deferred.
    NeedGraphic(node, ctx, "Gradient");
    return f.Finish();
}

bool BuildResolution(engine::Node& node, engine::TemplateFields& f, engine::TemplateContext&) {
    auto* resolution = node.AddComponent<DynamicSetResolution>();
    if (!ReadPoints(f, "DesignList", resolution->DesignList)) return false;
    // The count is checked only when the template gives the list. Four or six well-formed sizes
    // are reported here, while a malformed pair has already ended the build above.
    if (f.Has("DesignList") && resolution->DesignList.size() != 5) {
        f.Fail("DesignList",
               "needs five sizes, one per memory level (Default, RAM5M, RAM1G, RAM2G, RAM3G)");
    }
    return f.Finish();
}

}  // namespace

// The names are the exact strings templates use, so renaming one breaks the templates that contain
// it.
void WidgetComponents::Register() {
    engine::ComponentFactory::Register("TemplateSlot", BuildTemplateSlot);
    engine::ComponentFactory::Register("GraphicRect", BuildGraphicRect);
    engine::ComponentFactory::Register("RectHollowGraphicRect", BuildRectHollow);
    engine::ComponentFactory::Register("CircleHollowGraphicRect", BuildCircleHollow);
    engine::ComponentFactory::Register("UIPolygonButton", BuildPolygonButton);
    engine::ComponentFactory::Register("UIAlphaButton", BuildAlphaButton);
    engine::ComponentFactory::Register("QKPageView", BuildPageView);
    engine::ComponentFactory::Register("QKCardView", BuildCardView);
    engine::ComponentFactory::Register("TextOutline", BuildTextOutline);
    engine::ComponentFactory::Register("Flip", BuildFlip);
    engine::ComponentFactory::Register("Gradient", BuildGradient);
    engine::ComponentFactory::Register("DynamicSetResolution", BuildResolution);
    // This type has no fields of its own, so a small lambda takes the place of a named builder.
    engine::ComponentFactory::Register(
        "UIOrientation", [](engine::Node& node, engine::TemplateFields& f, engine::TemplateContext&) {
            node.AddComponent<UIOrientation>();
            return f.Finish();
        });
    TextOutline::RegisterShader();
}

}  // namespace game
