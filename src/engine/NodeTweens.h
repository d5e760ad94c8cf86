#pragma once
// Tweens of node and UI properties: scale, position, alpha, fill and colour. Each tween
// is bound to the node it animates: it stops touching the node the moment the node is
// destroyed and is killed on the next update, and NodeTweens::Kill(node) stops them all.
// A tween of a component also stops when that component is removed.

#include <functional>

#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {

class CanvasGroup;
class Image;
class Node;
class Text;
class TweenManager;

class NodeTweens {
public:
    // Local scale.
    static Tween Scale(TweenManager& tweens, Node& node, Vec2 to, float duration);
    static Tween Scale(TweenManager& tweens, Node& node, float to, float duration);
    // Anchored position (the usual way UI moves).
    static Tween MoveAnchored(TweenManager& tweens, Node& node, Vec2 to, float duration);
    // Position of the pivot in the parent's space.
    static Tween MoveLocal(TweenManager& tweens, Node& node, Vec2 to, float duration);
    // World position of the pivot.
    static Tween Move(TweenManager& tweens, Node& node, Vec2 to, float duration);

    static Tween Fade(TweenManager& tweens, CanvasGroup& group, float to, float duration);
    static Tween Fade(TweenManager& tweens, Image& image, float to, float duration);
    static Tween Fade(TweenManager& tweens, Text& text, float to, float duration);
    static Tween Fill(TweenManager& tweens, Image& image, float to, float duration);
    static Tween Colour(TweenManager& tweens, Image& image, Color to, float duration);
    static Tween Colour(TweenManager& tweens, Text& text, Color to, float duration);

    // A value tween and a delayed call that die with `owner`.
    static Tween Value(TweenManager& tweens, Node& owner, float from, float to, float duration,
                       std::function<void(float)> onValue);
    static Tween DelayedCall(TweenManager& tweens, Node& owner, float seconds,
                             std::function<void()> fn);

    // Binds any tween to a node's life (and groups it under the node for Kill).
    static Tween& Link(Tween& tween, Node& node);
    // Kills every tween bound to the node; returns how many.
    static int Kill(TweenManager& tweens, const Node& node, bool complete = false);
};

}  // namespace engine
