#pragma once
// How widgets and animators reach the graphic of a node (its Image, else its Text)
// without caring which one it is: colour, and for images the sprite.

#include <memory>
#include <string>

#include "engine/Math.h"

namespace engine {

class Node;
class Sprite;

class WidgetGraphics {
public:
    // The colour of the node's graphic; false when it has none.
    static bool GetColor(const Node& node, Color& out);
    static bool SetColor(Node& node, Color color);
    // The sprite of the node's Image (null without an Image or sprite).
    static std::shared_ptr<Sprite> GetSprite(const Node& node);
    static void SetSprite(Node& node, std::shared_ptr<Sprite> sprite);
    // Puts an image reference ("Atlas/sprite") on the node's Image; false when the node has
    // no Image or the reference is malformed.
    static bool SetSpriteReference(Node& node, const std::string& reference);
    // Splits "Atlas/sprite" at its last '/'; false when either part is empty.
    static bool SplitReference(const std::string& reference, std::string& atlas,
                               std::string& sprite);
};

}  // namespace engine
