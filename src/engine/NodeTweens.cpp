/*
 * Builds tweens out of getter and setter lambdas that look their target up again on each call
 * instead of trusting a stored pointer. The public functions pick a property and pass it to a
 * helper, which creates the tween through the TweenManager and then links it to a node. Component
 * properties go through ComponentRef and LinkComponent, transform properties through NodeRef and
 * Link. Both routes register the node's address as the link target, which is what Kill later
 * searches by.
 */
#include "engine/NodeTweens.h"

#include <algorithm>
#include <utility>

#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/NodeRef.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/TweenManager.h"

namespace engine {

namespace {

// A component reached through its node: null once the node is destroyed or the component
// removed, so a tween never writes through a dangling pointer.
template <typename T>
class ComponentRef {
public:
    explicit ComponentRef(T& component)
        : m_Node(component.GetNode().Ref()), m_Component(&component) {}

    // Walks from node to component list on each call, so the cost grows with the number of
    // components on the node.
    T* Get() const {
        const Node* node = m_Node.Get();
        if (node == nullptr) return nullptr;
        // Only compare addresses until the component is known to be attached: a removed
        // component's memory is gone.
        const auto& all = node->Components();
        const bool attached = std::any_of(all.begin(), all.end(), [this](const auto& c) {
            return c.get() == static_cast<const Component*>(m_Component);
        });
        // The order matters: && stops before the dereference when the address was not found. A
        // component marked destroyed can still sit in the list, hence the second test.
        return attached && !m_Component->IsDestroyed() ? m_Component : nullptr;
    }
    Node* GetNode() const { return m_Node.Get(); }

private:
    NodeRef m_Node;
    T* m_Component;
};

// Differs from NodeTweens::Link in its life test: the link ends when the component goes, even if
// its node lives on.
template <typename T>
Tween& LinkComponent(Tween& tween, const ComponentRef<T>& ref) {
    // Inactivity only affects this condition. The link test below ignores it, so deactivating a
    // node does not by itself break the link.
    tween.SetShownWhile([ref] {
        const Node* n = ref.GetNode();
        return n != nullptr && n->ActiveInHierarchy();
    });
    return tween.SetLink(ref.GetNode(), [ref] { return ref.Get() != nullptr; });
}

// Drives a float property given as a pair of member function pointers. It returns by value because
// LinkComponent hands back a reference to the local tween.
template <typename T>
Tween FloatOf(TweenManager& tweens, T& component, float to, float duration, float (T::*get)() const,
              void (T::*set)(float)) {
    ComponentRef<T> ref(component);
    Tween t = tweens.To(
        [ref, get] {
            T* c = ref.Get();
            // The fallback is never written to the component, since the setter below fails the
            // same lookup.
            return c != nullptr ? (c->*get)() : 0.0f;
        },
        [ref, set](float v) {
            if (T* c = ref.Get()) (c->*set)(v);
        },
        to, duration);
    return LinkComponent(t, ref);
}

// Writes the whole colour, alpha included, so it competes with a Fade running on the same
// component.
template <typename T>
Tween ColourOf(TweenManager& tweens, T& component, Color to, float duration) {
    ComponentRef<T> ref(component);
    Tween t = tweens.To(
        [ref] {
            T* c = ref.Get();
            return c != nullptr ? c->GetColor() : Color::White();
        },
        [ref](Color v) {
            if (T* c = ref.Get()) c->SetColor(v);
        },
        to, duration);
    return LinkComponent(t, ref);
}

template <typename T>
Tween AlphaOf(TweenManager& tweens, T& component, float to, float duration) {
    ComponentRef<T> ref(component);
    Tween t = tweens.To(
        [ref] {
            T* c = ref.Get();
            return c != nullptr ? c->GetColor().a : 0.0f;
        },
        [ref](float a) {
            // Takes red, green and blue from the component at each write, so colour changes made
            // while the fade runs are kept.
            if (T* c = ref.Get()) c->SetColor(c->GetColor().WithAlpha(a));
        },
        to, duration);
    return LinkComponent(t, ref);
}

// A Vec2 property of the node's transform.
Tween TransformTween(TweenManager& tweens, Node& node, Vec2 to, float duration,
                     Vec2 (*get)(RectTransform&), void (*set)(RectTransform&, Vec2)) {
    // The transform is a member of the node and lives exactly as long, so a NodeRef is enough
    // here. The accessors are plain function pointers, so lambdas passed for them must not
    // capture.
    NodeRef ref = node.Ref();
    Tween t = tweens.To(
        [ref, get] {
            Node* n = ref.Get();
            return n != nullptr ? get(n->Transform()) : Vec2{};
        },
        [ref, set](Vec2 v) {
            if (Node* n = ref.Get()) set(n->Transform(), v);
        },
        to, duration);
    return NodeTweens::Link(t, node);
}

}  // namespace

Tween& NodeTweens::Link(Tween& tween, Node& node) {
    NodeRef ref = node.Ref();
    tween.SetShownWhile([ref] {
        const Node* n = ref.Get();
        return n != nullptr && n->ActiveInHierarchy();
    });
    return tween.SetLink(&node, [ref] { return ref.Get() != nullptr; });
}

// Reaches component tweens too, as LinkComponent registers the owning node. Tweens on child nodes
// are linked to their own addresses and are not matched.
int NodeTweens::Kill(TweenManager& tweens, const Node& node, bool complete) {
    return tweens.KillAll(&node, complete);
}

Tween NodeTweens::Scale(TweenManager& tweens, Node& node, Vec2 to, float duration) {
    return TransformTween(
        tweens, node, to, duration, [](RectTransform& r) { return r.LocalScale(); },
        [](RectTransform& r, Vec2 v) { r.SetLocalScale(v); });
}

Tween NodeTweens::Scale(TweenManager& tweens, Node& node, float to, float duration) {
    return Scale(tweens, node, Vec2{to, to}, duration);
}

Tween NodeTweens::MoveAnchored(TweenManager& tweens, Node& node, Vec2 to, float duration) {
    return TransformTween(
        tweens, node, to, duration, [](RectTransform& r) { return r.AnchoredPosition(); },
        [](RectTransform& r, Vec2 v) { r.SetAnchoredPosition(v); });
}

Tween NodeTweens::MoveLocal(TweenManager& tweens, Node& node, Vec2 to, float duration) {
    // The pivot in the parent's space moves one for one with the anchored position.
    return TransformTween(
        tweens, node, to, duration,
        [](RectTransform& r) {
            return r.LocalMatrix().Apply({0, 0});
        },
        [](RectTransform& r, Vec2 v) {
            // Turns the wanted pivot position into an offset from the current one. With the pivot
            // at (30, 10), a target of (50, 10) and an anchored position of (5, 0), the anchored
            // position becomes (25, 0).
            const Vec2 current = r.LocalMatrix().Apply({0, 0});
            r.SetAnchoredPosition(r.AnchoredPosition() + (v - current));
        });
}

Tween NodeTweens::Move(TweenManager& tweens, Node& node, Vec2 to, float duration) {
    return TransformTween(
        tweens, node, to, duration, [](RectTransform& r) { return r.Position(); },
        [](RectTransform& r, Vec2 v) { r.SetPosition(v); });
}

Tween NodeTweens::Fade(TweenManager& tweens, CanvasGroup& group, float to, float duration) {
    return FloatOf<CanvasGroup>(tweens, group, to, duration, &CanvasGroup::Alpha,
                                &CanvasGroup::SetAlpha);
}

Tween NodeTweens::Fade(TweenManager& tweens, Image& image, float to, float duration) {
    return AlphaOf(tweens, image, to, duration);
}

Tween NodeTweens::Fade(TweenManager& tweens, Text& text, float to, float duration) {
    return AlphaOf(tweens, text, to, duration);
}

Tween NodeTweens::Fill(TweenManager& tweens, Image& image, float to, float duration) {
    return FloatOf<Image>(tweens, image, to, duration, &Image::FillAmount, &Image::SetFillAmount);
}

Tween NodeTweens::Colour(TweenManager& tweens, Image& image, Color to, float duration) {
    return ColourOf(tweens, image, to, duration);
}

Tween NodeTweens::Colour(TweenManager& tweens, Text& text, Color to, float duration) {
    return ColourOf(tweens, text, to, duration);
}

// Only the owner's life is checked. Anything else that onValue captures must be guarded by the
// caller.
Tween NodeTweens::Value(TweenManager& tweens, Node& owner, float from, float to, float duration,
                        std::function<void(float)> onValue) {
    Tween t = tweens.Value(from, to, duration, std::move(onValue));
    return Link(t, owner);
}

Tween NodeTweens::DelayedCall(TweenManager& tweens, Node& owner, float seconds,
                              std::function<void()> fn) {
    Tween t = tweens.DelayedCall(seconds, std::move(fn));
    return Link(t, owner);
}

}  // namespace engine
