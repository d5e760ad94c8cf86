/*
 * Turns template fields into scroll views, lists and cells through builder functions that Register
 * hands to the component factory. A builder adds its component to the node, overwrites defaults
 * with the fields that are present, and normally returns the field reader's Finish result. Work
 * that depends on other nodes or components is deferred through the template context, since those
 * may not exist yet while fields are being read. A list also loads its item template here, either
 * from the resource tree or from the form's own folder, and nested includes follow the same route
 * as the item.
 */
#include "game/ui/ScrollListComponents.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/ComponentFactory.h"
#include "engine/Node.h"
#include "engine/RectMask.h"
#include "engine/ScrollRect.h"
#include "engine/Template.h"
#include "engine/TemplateContext.h"
#include "engine/TemplateFields.h"
#include "framework/FrameworkCore.h"
#include "framework/ResourceComponent.h"
#include "framework/ResourcePath.h"
#include "framework/TemplateAsset.h"
#include "game/app/GameEntryBase.h"
#include "game/ui/CalendarScroll.h"
#include "game/ui/EventScrollRect.h"
#include "game/ui/ScrollList.h"
#include "game/ui/UICell.h"

namespace game {
namespace {

// Null means there is no resource tree to use, which sends LoadItemTemplate to the folder route.
// HasCore is asked first so that Core is not reached before a core exists.
framework::ResourceComponent* Resources() {
    if (!GameEntryBase::HasCore()) return nullptr;
    return GameEntryBase::Core().GetComponent<framework::ResourceComponent>();
}

// Reads in binary mode so that line endings arrive unchanged. Only a file that cannot be opened
// gives nullopt; an empty file gives an empty string, so callers can tell the two apart.
std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Includes inside an item template that came from the resource tree stay in it.
engine::Template::IncludeResolver AssetResolver(const framework::ResourceComponent& resources) {
    // The closure holds the resource component by reference, so the resolver must not be used
    // after that component is gone.
    return [&resources](const std::string& includePath, const std::string& fromFile,
                        std::string& resolvedName) -> std::optional<std::string> {
        const auto name = framework::TemplateAsset::IncludeAssetName(includePath, fromFile);
        if (!name) return std::nullopt;
        const auto file = resources.ResolveAsset(*name);
        if (!file) return std::nullopt;
        // The resolved name is handed back through this parameter only once the asset is known to
        // exist.
        resolvedName = *name;
        return ReadText(*file);
    };
}

// Includes inside an item template read from a folder on disk stay inside that folder.
engine::Template::IncludeResolver FolderResolver(std::filesystem::path root) {
    // The root is moved into the closure, so this resolver owns its copy and does not depend on
    // the caller's variable.
    return [root = std::move(root)](const std::string& includePath, const std::string& fromFile,
                                    std::string& resolvedName) -> std::optional<std::string> {
        const auto name = framework::TemplateAsset::IncludeAssetName(includePath, fromFile);
        if (!name) return std::nullopt;
        resolvedName = *name;
        // Names are relative to the root rather than to the including file, because
        // IncludeAssetName has already combined the include path with fromFile.
        return ReadText(root / *name);
    };
}

std::shared_ptr<const engine::Template> LoadFromResources(
    const framework::ResourceComponent& resources, const std::string& itemPath,
    const std::string& fromFile, std::string& error) {
    // The item path goes through the same naming function as an include, so a list can name its
    // item just as a template names an include.
    const auto name = framework::TemplateAsset::IncludeAssetName(itemPath, fromFile);
    if (!name) {
        error = "item '" + itemPath + "': not a path inside the resource tree";
        return nullptr;
    }
    const auto file = resources.ResolveAsset(*name);
    // An asset that does not resolve and a file that does not open both end as nullopt and share
    // the error below.
    const auto text = file ? ReadText(*file) : std::nullopt;
    if (!text) {
        error = "item '" + itemPath + "': no such template in the resource tree";
        return nullptr;
    }
    engine::TemplateError parseError;
    // The template is parsed under its resolved asset name, not the path as written, so that its
    // own includes are worked out from where it really lies.
    auto parsed = engine::Template::Parse(*text, *name, parseError, AssetResolver(resources));
    if (!parsed) error = parseError.ToString();
    return parsed;
}

// Writes to out only when the reader returns a value; otherwise the default that the component was
// constructed with stays. ReadFloat and ReadBool keep the same rule.
template <typename E>
void ReadEnum(engine::TemplateFields& f, const char* key,
              std::initializer_list<std::pair<const char*, E>> names, E& out) {
    if (auto v = f.template Enum<E>(key, names)) out = *v;
}

void ReadFloat(engine::TemplateFields& f, const char* key, float& out) {
    if (auto v = f.Float(key)) out = *v;
}

void ReadBool(engine::TemplateFields& f, const char* key, bool& out) {
    if (auto v = f.Bool(key)) out = *v;
}

// Builds the list from its fields. The keys are matched as literal text, so unusual spellings such
// as "columuSpace" and "AddContentY" are part of the template format, and changing one here breaks
// the templates that use it.
bool BuildScrollList(engine::Node& node, engine::TemplateFields& f, engine::TemplateContext& ctx) {
    auto* list = node.AddComponent<ScrollList>();
    ReadEnum<Arrangement>(
        f, "arrangement",
        {{"horizontal", Arrangement::Horizontal}, {"vertical", Arrangement::Vertical}},
        list->arrangement);
    ReadEnum<HorizontalAlign>(f, "horizontalAlign",
                              {{"left", HorizontalAlign::Left},
                               {"middle", HorizontalAlign::Middle},
                               {"right", HorizontalAlign::Right}},
                              list->horizontalAlign);
    ReadEnum<VerticalAlign>(f, "verticalAlign",
                            {{"top", VerticalAlign::Top},
                             {"middle", VerticalAlign::Middle},
                             {"bottom", VerticalAlign::Bottom}},
                            list->verticalAlign);
    if (auto v = f.Int("maxPerLine")) {
        // Fail reports the problem but does not leave the function, so the value is still raised
        // to at least 1 below: 0 is accepted and stored as 1, while -3 is reported and also stored
        // as 1.
        if (*v < 0) f.Fail("maxPerLine", "must not be negative");
        list->StoreMaxPerLine(std::max(*v, 1));
    }
    if (auto v = f.Int("AddContentY")) list->AddContentY = *v;
    ReadFloat(f, "rowSpace", list->rowSpace);
    ReadFloat(f, "columuSpace", list->columuSpace);
    ReadFloat(f, "marginTop", list->marginTop);
    ReadFloat(f, "marginBottom", list->marginBottom);
    ReadFloat(f, "marginLeft", list->marginLeft);
    ReadFloat(f, "marginRight", list->marginRight);
    ReadBool(f, "mIsAutoLayout", list->mIsAutoLayout);
    ReadBool(f, "mForceRender", list->mForceRender);
    ReadBool(f, "mHorizontalCenter", list->mHorizontalCenter);
    ReadBool(f, "mIsSort", list->mIsSort);
    if (auto item = f.String("item")) {
        std::string error;
        // ctx.File() is the template being built, so the item path is taken relative to the form
        // that names it.
        auto templ = ScrollListComponents::LoadItemTemplate(*item, ctx.File(), error);
        if (!templ) {
            f.Fail("item", error);
            // Leaves without Finish, since a list whose named item failed to load cannot be
            // completed.
            return false;
        }
        list->SetItemTemplate(std::move(templ));
    }
    // The list drives the scroll view on its own node.
    engine::NodeRef from = node.Ref();
    // Deferred so that the order of components on the node does not matter: a scroll view listed
    // after the ScrollList is still found. The lambda keeps a NodeRef and dereferences it
    // unchecked, so the node must still exist when the check runs.
    ctx.Defer([from](std::string& error) {
        if (from.Get()->GetComponent<engine::ScrollRect>()) return true;
        error = "ScrollList: needs a ScrollRect or EventScrollRect on the same node";
        return false;
    });
    return f.Finish();
}

// A scroll view of type T (EventScrollRect, CalendarScroll): the ScrollRect properties.
template <typename T>
bool BuildScrollView(engine::Node& node, engine::TemplateFields& f, engine::TemplateContext& ctx,
                     const std::string& type) {
    auto* scroll = node.AddComponent<T>();
    // Reported here, yet building goes on so that problems in the remaining fields can be reported
    // too. The deferred step therefore still tests whether content holds a value.
    if (!f.Has("content")) f.Fail("content", "is required (the path of the content node)");
    if (auto v = f.Bool("horizontal")) scroll->SetHorizontal(*v);
    if (auto v = f.Bool("vertical")) scroll->SetVertical(*v);
    using Movement = engine::ScrollRect::MovementType;
    if (auto v = f.Enum<Movement>("movementType", {{"unrestricted", Movement::Unrestricted},
                                                   {"elastic", Movement::Elastic},
                                                   {"clamped", Movement::Clamped}})) {
        scroll->SetMovementType(*v);
    }
    if (auto v = f.Float("elasticity")) scroll->SetElasticity(*v);
    if (auto v = f.Bool("inertia")) scroll->SetInertia(*v);
    if (auto v = f.Float("decelerationRate")) scroll->SetDecelerationRate(*v);
    if (auto v = f.Float("scrollSensitivity")) scroll->SetScrollSensitivity(*v);
    const auto content = f.String("content");
    const auto viewport = f.String("viewport");
    engine::NodeRef from = node.Ref();
    // The paths may point at nodes that are built later, so they are resolved only in this
    // deferred step. The strings are captured by value, but scroll is a plain pointer and relies
    // on the component staying on its node until then.
    ctx.Defer([from, content, viewport, scroll, type](std::string& error) {
        std::string why;
        if (content) {
            engine::Node* target = engine::TemplateContext::Resolve(*from.Get(), *content, why);
            if (!target) {
                error = type + ".content: " + why;
                return false;
            }
            scroll->SetContent(target->Ref());
        }
        if (viewport) {
            engine::Node* target = engine::TemplateContext::Resolve(*from.Get(), *viewport, why);
            if (!target) {
                error = type + ".viewport: " + why;
                return false;
            }
            scroll->SetViewport(target->Ref());
            // A separate viewport clips through a mask of its own.
            if (target != from.Get() && !target->GetComponent<engine::RectMask>()) {
                target->AddComponent<engine::RectMask>();
            }
        }
        return true;
    });
    return f.Finish();
}

}  // namespace

std::shared_ptr<const engine::Template> ScrollListComponents::LoadItemTemplate(
    const std::string& itemPath, const std::string& fromFile, std::string& error) {
    if (itemPath.empty()) {
        error = "an item template path is empty";
        return nullptr;
    }
    // When a resource component exists its answer is final: a missing item is an error and the
    // folder on disk is not tried.
    if (const framework::ResourceComponent* resources = Resources()) {
        return LoadFromResources(*resources, itemPath, fromFile, error);
    }
    // A form read from a folder outside any resource tree (tools, tests): the item and
    // everything it includes must lie inside that form's folder.
    if (const auto why = framework::ResourcePath::Validate(itemPath)) {
        error = "item '" + itemPath + "': not a path inside the form's folder (" + *why + ")";
        return nullptr;
    }
    // With fromFile "forms/list.txt" and itemPath "row.txt" the root is "forms" and the file read
    // is "forms/row.txt". A fromFile without a folder gives an empty root, so the item is looked
    // up in the working directory.
    const std::filesystem::path root = std::filesystem::path(fromFile).parent_path();
    const auto text = ReadText(root / itemPath);
    if (!text) {
        error = "item '" + itemPath + "': no such template beside '" + fromFile + "'";
        return nullptr;
    }
    engine::TemplateError parseError;
    // The item is parsed under its path relative to the root, which keeps the names of nested
    // includes relative to that same root.
    auto templ = engine::Template::Parse(*text, itemPath, parseError, FolderResolver(root));
    if (!templ) error = "item '" + itemPath + "': " + parseError.ToString();
    return templ;
}

void ScrollListComponents::Register() {
    engine::ComponentFactory::Register("ScrollList", BuildScrollList);
    // The factory calls builders with three arguments, so this lambda fixes the component type and
    // passes the type name that BuildScrollView puts in front of its deferred error messages.
    engine::ComponentFactory::Register(
        "EventScrollRect",
        [](engine::Node& node, engine::TemplateFields& f, engine::TemplateContext& ctx) {
            return BuildScrollView<EventScrollRect>(node, f, ctx, "EventScrollRect");
        });
    engine::ComponentFactory::Register(
        "CalendarScroll",
        [](engine::Node& node, engine::TemplateFields& f, engine::TemplateContext& ctx) {
            return BuildScrollView<CalendarScroll>(node, f, ctx, "CalendarScroll");
        });
    engine::ComponentFactory::Register(
        "UICell", [](engine::Node& node, engine::TemplateFields& f, engine::TemplateContext&) {
            auto* cell = node.AddComponent<UICell>();
            if (auto v = f.Int("idx")) cell->SetIdx(*v);
            return f.Finish();
        });
}

}  // namespace game
