/*
 * Builds the engine's widgets from template entries and lists the builders by type name in the
 * factory's registry. A typical builder adds its component to the node, reads optional properties
 * from the fields, applies those present through the component's setters and returns f.Ok().
 * Properties that name other nodes wait in the context as deferred steps, because their targets
 * may not exist yet when the entry is read. ReadLook handles the look shared by the Selectable
 * widgets, and DeferPath the common case of a path handed to a setter.
 */
#include "engine/EngineComponents.h"

#include <nlohmann/json.hpp>

#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/AtlasCache.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/PolygonCollider2D.h"
#include "engine/RectMask.h"
#include "engine/ScrollRect.h"
#include "engine/Slider.h"
#include "engine/SpriteAtlas.h"
#include "engine/TemplateContext.h"
#include "engine/TemplateFields.h"
#include "engine/TemplateValues.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/ToggleGroup.h"
#include "engine/WidgetGraphics.h"

namespace engine {
namespace {

// The type name a Text's "key" turns into; the framework registers it.
constexpr const char* kLocalizationComponent = "UILocalization";

// Reads a path property and resolves it once the tree is complete, handing the node to
// `use`. A missing node fails the template.
void DeferPath(TemplateFields& f, TemplateContext& ctx, Node& node, const char* key,
               std::function<void(Node&)> use) {
    const auto path = f.String(key);
    // No value means nothing to defer, so an optional path costs nothing. A required one needs its
    // own check, as BuildScrollRect makes for "content".
    if (!path) return;
    NodeRef from = node.Ref();
    const std::string type = f.Type();
    // The step runs after the builder has returned, so it captures copies of the path and type
    // instead of the fields. The key is captured as a bare pointer, so callers must pass a string
    // literal. The node must still exist when the step runs, because from.Get() is dereferenced
    // directly.
    ctx.Defer([from, path = *path, type, key, use = std::move(use)](std::string& error) {
        std::string why;
        Node* target = TemplateContext::Resolve(*from.Get(), path, why);
        if (!target) {
            // The message names the property first, as in "Slider.fill: " followed by the reason
            // from Resolve.
            error = type + "." + key + ": " + why;
            return false;
        }
        use(*target);
        return true;
    });
}

bool BuildImage(Node& node, TemplateFields& f, TemplateContext&) {
    auto* image = node.AddComponent<Image>();
    const auto atlas = f.String("atlas");
    const auto sprite = f.String("sprite");
    // Read ahead of the sprite because SetSprite takes the flag together with the names.
    const bool nativeSize = f.Bool("nativeSize").value_or(false);
    if (atlas && !sprite) f.Fail("atlas", "needs \"sprite\" beside it");
    if (sprite) {
        std::string atlasName = atlas.value_or("");
        std::string spriteName = *sprite;
        // The sprite can be given in two ways: "atlas" and "sprite" as separate properties, or
        // "sprite" alone as "Atlas/sprite". The reference is split only when "atlas" is absent;
        // with it present, the sprite name is passed on unchanged, even if it contains a slash.
        if (!atlas && !WidgetGraphics::SplitReference(*sprite, atlasName, spriteName)) {
            f.Fail("sprite", "expected \"Atlas/sprite\", got \"" + *sprite + "\"");
        } else {
            image->SetSprite(atlasName, spriteName, nativeSize);
        }
    }
    // From here on an absent property makes no call, so the Image keeps its own default for it.
    if (auto v = f.Colour("color")) image->SetColor(*v);
    if (auto v = f.Enum<ImageType>("imageType", {{"simple", ImageType::Simple},
                                                 {"sliced", ImageType::Sliced},
                                                 {"tiled", ImageType::Tiled},
                                                 {"filled", ImageType::Filled}})) {
        image->SetType(*v);
    }
    if (auto v = f.Enum<FillMethod>("fillMethod", {{"horizontal", FillMethod::Horizontal},
                                                   {"vertical", FillMethod::Vertical},
                                                   {"radial90", FillMethod::Radial90},
                                                   {"radial180", FillMethod::Radial180},
                                                   {"radial360", FillMethod::Radial360}})) {
        image->SetFillMethod(*v);
    }
    if (auto v = f.Int("fillOrigin")) image->SetFillOrigin(*v);
    if (auto v = f.Float("fillAmount")) image->SetFillAmount(*v);
    if (auto v = f.Bool("fillClockwise")) image->SetFillClockwise(*v);
    if (auto v = f.Bool("fillCenter")) image->SetFillCenter(*v);
    if (auto v = f.Bool("preserveAspect")) image->SetPreserveAspect(*v);
    if (auto v = f.Bool("raycastTarget")) image->SetRaycastTarget(*v);
    if (auto v = f.Bool("grey")) image->SetGrey(*v);
    if (auto v = f.Float("alphaHitThreshold")) image->SetAlphaHitTestMinimumThreshold(*v);
    return f.Ok();
}

bool BuildText(Node& node, TemplateFields& f, TemplateContext& ctx) {
    auto* text = node.AddComponent<Text>();
    // Labels do not take taps unless asked; the button under them does.
    text->SetRaycastTarget(f.Bool("raycastTarget").value_or(false));
    if (auto v = f.String("text")) text->SetText(*v);
    if (auto v = f.String("font")) text->SetFont(*v);
    if (auto v = f.Int("fontSize")) text->SetFontSize(*v);
    if (auto v = f.Colour("color")) text->SetColor(*v);
    if (auto v = f.Enum<TextAnchor>("alignment", {{"upperLeft", TextAnchor::UpperLeft},
                                                  {"upperCenter", TextAnchor::UpperCenter},
                                                  {"upperRight", TextAnchor::UpperRight},
                                                  {"middleLeft", TextAnchor::MiddleLeft},
                                                  {"center", TextAnchor::MiddleCenter},
                                                  {"middleCenter", TextAnchor::MiddleCenter},
                                                  {"middleRight", TextAnchor::MiddleRight},
                                                  {"lowerLeft", TextAnchor::LowerLeft},
                                                  {"lowerCenter", TextAnchor::LowerCenter},
                                                  {"lowerRight", TextAnchor::LowerRight}})) {
        text->SetAlignment(*v);
    }
    // Both overflow switches have three states: true and false each choose a mode, while an absent
    // property leaves the Text's default.
    if (auto v = f.Bool("wrap")) {
        text->SetHorizontalOverflow(*v ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow);
    }
    if (auto v = f.Bool("truncate")) {
        text->SetVerticalOverflow(*v ? VerticalWrapMode::Truncate : VerticalWrapMode::Overflow);
    }
    if (auto v = f.Float("lineSpacing")) text->SetLineSpacing(*v);
    const auto minSize = f.Int("minSize");
    const auto maxSize = f.Int("maxSize");
    // The sizes matter only when "bestFit" is present. This must come after "fontSize", because a
    // missing "maxSize" falls back to the current font size: fontSize 32 with bestFit true and no
    // limits gives a range of 10 to 32.
    if (auto v = f.Bool("bestFit")) {
        text->SetBestFit(*v, minSize.value_or(10), maxSize.value_or(text->FontSize()));
    }
    const auto outlineColor = f.Colour("outlineColor");
    const auto outlineDistance = f.Vector("outlineDistance", true);
    // Either property alone turns the outline on; the other one falls back to black or to an
    // offset of (2, -2).
    if (outlineColor || outlineDistance) {
        text->SetOutline(true, outlineColor.value_or(Color::Black()),
                         outlineDistance.value_or(Vec2{2, -2}));
    }
    const auto key = f.String("key");
    // Leaves when there is no key, and also when an earlier property failed, so no localisation
    // component is added to a Text that is already rejected.
    if (!key || !f.Ok()) return f.Ok();
    // An absent key is fine, but an empty one is an error, since it could not name a text.
    if (key->empty()) {
        f.Fail("key", "must not be empty");
        return false;
    }
    if (!ComponentFactory::Has(kLocalizationComponent)) {
        // Engine-only programs (tools, the gallery) have no localisation: the authored text
        // stays, and the key is reported once per text so it is not lost silently.
        Log::Warning(ctx.File() + ": node '" + ctx.NodePath() + "': text key \"" + *key +
                     "\" kept as authored (no localisation component registered)");
        return true;
    }
    std::string error;
    // The key becomes a second component on the same node, built as if the template had listed it
    // with a "key" property. The text is set before this point, so the added component finds the
    // label already configured. If it cannot be built, its error is reported against this Text's
    // "key".
    if (ctx.AddComponent(node, kLocalizationComponent, nlohmann::json{{"key", *key}}, error)) {
        return true;
    }
    f.Fail("key", error);
    return false;
}

// Reads the properties common to Button, Toggle, Slider and InputField. It returns nothing: errors
// stay in the fields, and the calling builder reports them through its final f.Ok().
void ReadLook(Selectable& s, Node& node, TemplateFields& f, TemplateContext& ctx) {
    if (auto v = f.Bool("interactable")) s.SetInteractable(*v);
    if (auto v = f.Enum<Transition>("transition", {{"none", Transition::None},
                                                   {"colorTint", Transition::ColorTint},
                                                   {"spriteSwap", Transition::SpriteSwap}})) {
        s.SetTransition(*v);
    }
    // Starts from the component's current colours and writes the set back whole, so a template
    // that gives only "pressedColor" keeps the other defaults.
    SelectableColors colors = s.Colors();
    if (auto v = f.Colour("normalColor")) colors.normal = *v;
    if (auto v = f.Colour("pressedColor")) colors.pressed = *v;
    if (auto v = f.Colour("disabledColor")) colors.disabled = *v;
    if (auto v = f.Float("fadeDuration")) colors.fadeDuration = *v;
    s.SetColors(colors);
    if (auto v = f.String("pressedSprite")) s.SetPressedSprite(*v);
    if (auto v = f.String("disabledSprite")) s.SetDisabledSprite(*v);
    if (auto v = f.Float("pressedScale")) s.SetPressedScale(*v);
    // The step holds a reference to the component, so the component must stay at its address until
    // the deferred steps have run.
    DeferPath(f, ctx, node, "target", [&s](Node& target) { s.SetTargetGraphic(target.Ref()); });
}

bool BuildButton(Node& node, TemplateFields& f, TemplateContext& ctx) {
    auto* button = node.AddComponent<Button>();
    ReadLook(*button, node, f, ctx);
    return f.Ok();
}

bool BuildToggle(Node& node, TemplateFields& f, TemplateContext& ctx) {
    auto* toggle = node.AddComponent<Toggle>();
    ReadLook(*toggle, node, f, ctx);
    // Applied while the toggle has no group yet; SetGroup follows in the deferred step, when the
    // group can see the authored state.
    if (auto v = f.Bool("isOn")) toggle->SetIsOnWithoutNotify(*v);
    DeferPath(f, ctx, node, "graphic", [toggle](Node& g) { toggle->SetGraphic(g.Ref()); });
    const auto group = f.String("group");
    if (group) {
        NodeRef from = node.Ref();
        // Not done through DeferPath because finding the node is not enough: it must also carry a
        // ToggleGroup. Waiting lets the group stand anywhere in the tree, even after the toggles
        // that refer to it.
        ctx.Defer([from, path = *group, toggle](std::string& error) {
            std::string why;
            Node* target = TemplateContext::Resolve(*from.Get(), path, why);
            auto* g = target ? target->GetComponent<ToggleGroup>() : nullptr;
            if (!g) {
                // Tells the two failures apart: a path that resolves to a node without the
                // component reports "no ToggleGroup at" with the path, while an unresolved path
                // passes on the reason from Resolve.
                error = "Toggle.group: " + (target ? "no ToggleGroup at '" + path + "'" : why);
                return false;
            }
            toggle->SetGroup(g);
            return true;
        });
    }
    return f.Ok();
}

bool BuildToggleGroup(Node& node, TemplateFields& f, TemplateContext&) {
    auto* group = node.AddComponent<ToggleGroup>();
    if (auto v = f.Bool("allowSwitchOff")) group->SetAllowSwitchOff(*v);
    return f.Ok();
}

bool BuildSlider(Node& node, TemplateFields& f, TemplateContext& ctx) {
    auto* slider = node.AddComponent<Slider>();
    ReadLook(*slider, node, f, ctx);
    const float min = f.Float("minValue").value_or(0.0f);
    const float max = f.Float("maxValue").value_or(1.0f);
    // The check includes the defaults: "minValue" 5 without a "maxValue" compares 5 with 1 and
    // fails, so a range that starts above 1 has to state both ends. Equal ends are accepted.
    if (max < min) f.Fail("maxValue", "must not be below minValue");
    slider->SetRange(min, max);
    if (auto v = f.Bool("wholeNumbers")) slider->SetWholeNumbers(*v);
    if (auto v = f.Enum<Slider::Direction>("direction",
                                           {{"leftToRight", Slider::Direction::LeftToRight},
                                            {"rightToLeft", Slider::Direction::RightToLeft},
                                            {"bottomToTop", Slider::Direction::BottomToTop},
                                            {"topToBottom", Slider::Direction::TopToBottom}})) {
        slider->SetDirection(*v);
    }
    // Comes after the range and "wholeNumbers", so the value is set on a slider that already has
    // its final limits. Moved ahead of them, it would meet the component's default range instead.
    if (auto v = f.Float("value")) slider->SetValueWithoutNotify(*v);
    DeferPath(f, ctx, node, "fill", [slider](Node& n) { slider->SetFillRect(n.Ref()); });
    DeferPath(f, ctx, node, "handle", [slider](Node& n) { slider->SetHandleRect(n.Ref()); });
    return f.Ok();
}

bool BuildInputField(Node& node, TemplateFields& f, TemplateContext& ctx) {
    auto* field = node.AddComponent<InputField>();
    ReadLook(*field, node, f, ctx);
    if (auto v = f.Int("characterLimit")) field->SetCharacterLimit(*v);
    if (auto v = f.Enum<InputField::ContentType>(
            "contentType", {{"standard", InputField::ContentType::Standard},
                            {"integer", InputField::ContentType::IntegerNumber},
                            {"decimal", InputField::ContentType::DecimalNumber},
                            {"alphanumeric", InputField::ContentType::Alphanumeric},
                            {"password", InputField::ContentType::Password}})) {
        field->SetContentType(*v);
    }
    if (auto v = f.Bool("multiLine")) field->SetMultiLine(*v);
    if (auto v = f.Colour("caretColor")) field->SetCaretColor(*v);
    // Copied into the step below and also used directly, so the text is set twice. The direct call
    // covers a field without a "textComponent"; the deferred one repeats it once the component
    // that shows it is connected. Both come after the character limit and content type.
    const std::string text = f.String("text").value_or("");
    DeferPath(f, ctx, node, "textComponent", [field, text](Node& n) {
        field->SetTextComponent(n.Ref());
        field->SetTextWithoutNotify(text);
    });
    DeferPath(f, ctx, node, "placeholder", [field](Node& n) { field->SetPlaceholder(n.Ref()); });
    field->SetTextWithoutNotify(text);
    return f.Ok();
}

bool BuildScrollRect(Node& node, TemplateFields& f, TemplateContext& ctx) {
    auto* scroll = node.AddComponent<ScrollRect>();
    // Checks only that the property is there. Whether its path leads to a node is found out later,
    // by the deferred step.
    if (!f.Has("content")) f.Fail("content", "is required (the path of the content node)");
    if (auto v = f.Bool("horizontal")) scroll->SetHorizontal(*v);
    if (auto v = f.Bool("vertical")) scroll->SetVertical(*v);
    if (auto v = f.Enum<ScrollRect::MovementType>(
            "movementType", {{"unrestricted", ScrollRect::MovementType::Unrestricted},
                             {"elastic", ScrollRect::MovementType::Elastic},
                             {"clamped", ScrollRect::MovementType::Clamped}})) {
        scroll->SetMovementType(*v);
    }
    if (auto v = f.Float("elasticity")) scroll->SetElasticity(*v);
    if (auto v = f.Bool("inertia")) scroll->SetInertia(*v);
    if (auto v = f.Float("decelerationRate")) scroll->SetDecelerationRate(*v);
    if (auto v = f.Float("scrollSensitivity")) scroll->SetScrollSensitivity(*v);
    DeferPath(f, ctx, node, "content", [scroll](Node& n) { scroll->SetContent(n.Ref()); });
    // Being deferred matters for the mask too: a RectMask the template puts on the viewport node
    // has been added by then, so the check finds it and no second one is made. A viewport that is
    // the scroll node itself gets none either.
    DeferPath(f, ctx, node, "viewport", [scroll](Node& n) {
        scroll->SetViewport(n.Ref());
        // A separate viewport clips through a mask of its own.
        if (&n != &scroll->GetNode() && !n.GetComponent<RectMask>()) n.AddComponent<RectMask>();
    });
    return f.Ok();
}

bool BuildCanvas(Node& node, TemplateFields& f, TemplateContext&) {
    auto* canvas = node.AddComponent<Canvas>();
    if (auto v = f.Int("sortingOrder")) canvas->SetSortingOrder(*v);
    if (auto v = f.Bool("overrideSorting")) canvas->SetOverrideSorting(*v);
    return f.Ok();
}

bool BuildCanvasGroup(Node& node, TemplateFields& f, TemplateContext&) {
    auto* group = node.AddComponent<CanvasGroup>();
    // SetAlpha clamps to 0..1, so an authored 1.5 is stored as 1 and raises no error.
    if (auto v = f.Float("alpha")) group->SetAlpha(*v);
    if (auto v = f.Bool("interactable")) group->SetInteractable(*v);
    if (auto v = f.Bool("blocksRaycasts")) group->SetBlocksRaycasts(*v);
    if (auto v = f.Bool("ignoreParentGroups")) group->SetIgnoreParentGroups(*v);
    return f.Ok();
}

bool BuildRectMask(Node& node, TemplateFields& f, TemplateContext&) {
    // Takes no properties of its own; the component's presence is the whole setting.
    node.AddComponent<RectMask>();
    return f.Ok();
}

bool BuildPolygonCollider2D(Node& node, TemplateFields& f, TemplateContext&) {
    auto* collider = node.AddComponent<PolygonCollider2D>();
    if (auto v = f.Vector("offset")) collider->offset = *v;
    if (const auto* points = f.Raw("points")) {
        // A value that is no array, or has fewer than three entries, is replaced by an empty list:
        // the loop does nothing and the failure is reported after it. [[0, 0], [10, 0]] fails this
        // way, while [[0, 0], [10, 0], [5, 8]] stores three corners in the authored order.
        const bool list = points->is_array() && points->size() >= 3;
        for (const auto& p : list ? *points : nlohmann::json::array()) {
            // The size is tested before p[0] and p[1] are read, and their types before
            // get<float>() converts them. The first bad corner ends the builder.
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
                f.Fail("points", "expected [[x, y], ...] of numbers");
                return false;
            }
            collider->points.push_back({p[0].get<float>(), p[1].get<float>()});
        }
        if (!list) f.Fail("points", "expected a list of at least three [x, y] points");
    } else {
        f.Fail("points", "is required (the polygon's corners in the node's own space)");
    }
    return f.Ok();
}

bool BuildAnimator(Node& node, TemplateFields& f, TemplateContext& ctx) {
    auto* animator = node.AddComponent<Animator>();
    // Clips are read first because "triggers" and "default" refer to them by name and are checked
    // against those already added.
    if (const auto* clips = f.Raw("clips")) {
        if (!clips->is_object()) {
            f.Fail("clips", "expected an object of clip name -> clip");
            return false;
        }
        for (auto it = clips->begin(); it != clips->end(); ++it) {
            std::string error;
            auto clip = AnimationClip::FromJson(it.key(), it.value(), error);
            if (!clip) {
                // The clip's name goes into the message, since one animator can hold many; the
                // first bad clip ends the builder.
                f.Fail("clips", "clip \"" + it.key() + "\": " + error);
                return false;
            }
            animator->AddClip(std::move(*clip));
        }
    }
    if (const auto* triggers = f.Raw("triggers")) {
        if (!triggers->is_object()) {
            f.Fail("triggers", "expected an object of trigger -> clip");
            return false;
        }
        for (auto it = triggers->begin(); it != triggers->end(); ++it) {
            const auto& clip = it.value();
            // The string test has to come first: get<std::string>() throws on any other JSON type,
            // and the order of the || keeps it from being reached.
            if (!clip.is_string() || !animator->FindClip(clip.get<std::string>())) {
                f.Fail("triggers", "trigger \"" + it.key() + "\" names no clip of this animator");
                return false;
            }
            animator->MapTrigger(it.key(), clip.get<std::string>());
        }
    }
    if (auto v = f.String("default")) {
        if (!animator->FindClip(*v)) f.Fail("default", "no clip \"" + *v + "\"");
        animator->SetDefaultClip(*v);
    }
    if (auto v = f.Float("speed")) animator->SetSpeed(*v);
    if (auto v = f.Bool("unscaledTime")) animator->SetUnscaledTime(*v);
    // Leaves before the deferred check is queued, so a rejected animator adds no second error
    // later.
    if (!f.Ok()) return false;
    // Every track must reach a node of the finished tree.
    ctx.Defer([animator](std::string& error) {
        // Track paths are looked up from the animator's own node. The first one without a node
        // stops the check and fails the step, with the clip and path in the message.
        for (const auto& name : animator->ClipNames()) {
            for (const auto& track : animator->FindClip(name)->tracks) {
                if (animator->GetNode().Find(track.path)) continue;
                error = "Animator.clips: clip \"" + name + "\" animates '" + track.path +
                        "', which does not exist";
                return false;
            }
        }
        return true;
    });
    return true;
}

bool BuildParticleSystem(Node& node, TemplateFields& f, TemplateContext&) {
    // Settings are gathered before the component exists, unlike in the other builders, because
    // ParticleSystem takes them in its constructor. Properties that are absent keep the defaults
    // of ParticleSettings.
    ParticleSettings s;
    if (auto v = f.Bool("playOnAwake")) s.playOnAwake = *v;
    if (auto v = f.Float("duration")) s.duration = *v;
    if (auto v = f.Bool("looping")) s.looping = *v;
    if (auto v = f.Float("rate")) s.rate = *v;
    if (auto v = f.Int("maxParticles")) {
        // Both ends are allowed. A value outside is recorded as an error, which makes the final
        // f.Ok() reject the entry.
        if (*v < 0 || *v > kMaxParticles) {
            f.Fail("maxParticles",
                   "expected 0.." + std::to_string(kMaxParticles) + ", got " + std::to_string(*v));
        }
        s.maxParticles = *v;
    }
    if (auto v = f.Range("lifetime")) s.lifetime = *v;
    if (auto v = f.Range("speed")) s.speed = *v;
    if (auto v = f.Range("startSize")) s.startSize = *v;
    if (auto v = f.Range("startRotation")) s.startRotation = *v;
    if (auto v = f.Range("angularVelocity")) s.angularVelocity = *v;
    if (auto v = f.Float("direction")) s.direction = *v;
    if (auto v = f.Float("spread")) s.spread = *v;
    if (auto v = f.Float("radius")) s.radius = *v;
    if (auto v = f.Vector("gravity")) s.gravity = *v;
    if (auto v = f.Float("drag")) s.drag = *v;
    if (auto v = f.Vector("sizeOverLife")) s.sizeOverLife = *v;
    // A negative seed wraps round instead of failing: -1 becomes 4294967295.
    if (auto v = f.Int("seed")) s.seed = static_cast<std::uint32_t>(*v);
    if (const auto* bursts = f.Raw("bursts")) {
        std::string why;
        bool ok = bursts->is_array();
        // Having ok in the loop condition stops the reading at the first bad entry. [[0, 30],
        // [1.5, 10]] yields two bursts, 30 particles at time 0 and 10 at 1.5.
        for (std::size_t i = 0; ok && i < bursts->size(); ++i) {
            const auto& b = (*bursts)[i];
            ParticleBurst burst;
            // The && chain sets the order: b[0] and b[1] are read only once b is known to be a
            // pair, and the count is compared only after ReadInt has filled it.
            ok = b.is_array() && b.size() == 2 &&
                 TemplateValues::ReadFloat(b[0], burst.time, why) &&
                 TemplateValues::ReadInt(b[1], burst.count, why) && burst.count >= 0 &&
                 burst.count <= kMaxParticles;
            s.bursts.push_back(burst);
        }
        if (!ok) {
            f.Fail("bursts", "expected [[time, count], ...] with counts in 0.." +
                                 std::to_string(kMaxParticles));
        }
    }
    if (const auto* colors = f.Raw("colorOverLife")) {
        // Authored colours replace the default list instead of extending it. An empty array is an
        // error, so an accepted list holds at least one colour.
        s.colorOverLife.clear();
        std::string why;
        bool ok = colors->is_array() && !colors->empty();
        for (std::size_t i = 0; ok && i < colors->size(); ++i) {
            Color c;
            ok = TemplateValues::ReadColor((*colors)[i], c, why);
            s.colorOverLife.push_back(c);
        }
        if (!ok) f.Fail("colorOverLife", "expected a non-empty array of colours");
    }
    auto* particles = node.AddComponent<ParticleSystem>(s);
    if (auto v = f.Bool("unscaledTime")) particles->SetUnscaledTime(*v);
    if (auto v = f.Bool("additive")) particles->SetAdditive(*v);
    if (auto v = f.String("sprite")) {
        std::string atlas;
        std::string sprite;
        // Only the combined "Atlas/sprite" form works here; there is no separate "atlas" property
        // as on Image.
        if (!WidgetGraphics::SplitReference(*v, atlas, sprite)) {
            f.Fail("sprite", "expected \"Atlas/sprite\", got \"" + *v + "\"");
        } else {
            NodeRef self = node.Ref();
            // The callback holds a NodeRef and the sprite name, not the component pointer, so it
            // can cope with a node that has gone before the atlas arrives. It looks the component
            // up again and does nothing if node, component or atlas is missing; an atlas that
            // fails to load therefore does not fail the template.
            AtlasCache::Request(atlas, [self, sprite](std::shared_ptr<SpriteAtlas> loaded) {
                Node* n = self.Get();
                auto* p = n ? n->GetComponent<ParticleSystem>() : nullptr;
                if (p && loaded) p->SetSprite(loaded->GetSprite(sprite));
            });
        }
    }
    return f.Ok();
}

}  // namespace

// ComponentFactory::Registry passes its own map in when it is first used. The keys are the type
// names templates use, and assigning by key replaces an entry of the same name. A new engine
// widget needs a builder above and a line here.
void EngineComponents::RegisterAll(std::map<std::string, ComponentFactory::Builder>& registry) {
    registry["Image"] = BuildImage;
    registry["Text"] = BuildText;
    registry["Button"] = BuildButton;
    registry["Toggle"] = BuildToggle;
    registry["ToggleGroup"] = BuildToggleGroup;
    registry["Slider"] = BuildSlider;
    registry["InputField"] = BuildInputField;
    registry["ScrollRect"] = BuildScrollRect;
    registry["Canvas"] = BuildCanvas;
    registry["CanvasGroup"] = BuildCanvasGroup;
    registry["RectMask"] = BuildRectMask;
    registry["PolygonCollider2D"] = BuildPolygonCollider2D;
    registry["Animator"] = BuildAnimator;
    registry["ParticleSystem"] = BuildParticleSystem;
}

}  // namespace engine
