/*
 * Finds a node's Image or Text on each call and forwards colour and sprite access to it, keeping
 * no state of its own. Colour calls try the Image first and fall back to the Text, while sprite
 * calls concern the Image alone. SetSpriteReference relies on SplitReference to turn one string
 * into the two names the Image takes.
 */
#include "engine/WidgetGraphics.h"

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"

namespace engine {

bool WidgetGraphics::GetColor(const Node& node, Color& out) {
    if (const auto* image = node.GetComponent<Image>()) {
        out = image->GetColor();
        return true;
    }
    if (const auto* text = node.GetComponent<Text>()) {
        out = text->GetColor();
        return true;
    }
    return false;
}

bool WidgetGraphics::SetColor(Node& node, Color color) {
    // On a node with both components only the Image is recoloured, matching what GetColor reads.
    if (auto* image = node.GetComponent<Image>()) {
        image->SetColor(color);
        return true;
    }
    if (auto* text = node.GetComponent<Text>()) {
        text->SetColor(color);
        return true;
    }
    return false;
}

std::shared_ptr<Sprite> WidgetGraphics::GetSprite(const Node& node) {
    const auto* image = node.GetComponent<Image>();
    return image ? image->GetSprite() : nullptr;
}

void WidgetGraphics::SetSprite(Node& node, std::shared_ptr<Sprite> sprite) {
    if (auto* image = node.GetComponent<Image>()) image->SetSprite(std::move(sprite));
}

bool WidgetGraphics::SplitReference(const std::string& reference, std::string& atlas,
                                    std::string& sprite) {
    const auto slash = reference.rfind('/');
    // "UI/Common/ok" gives atlas "UI/Common" and sprite "ok"; "ok", "/ok" and "UI/" are refused
    // before either output is written.
    if (slash == std::string::npos || slash == 0 || slash + 1 >= reference.size()) return false;
    atlas = reference.substr(0, slash);
    sprite = reference.substr(slash + 1);
    return true;
}

bool WidgetGraphics::SetSpriteReference(Node& node, const std::string& reference) {
    auto* image = node.GetComponent<Image>();
    std::string atlas;
    std::string sprite;
    if (!image || !SplitReference(reference, atlas, sprite)) return false;
    image->SetSprite(atlas, sprite);
    return true;
}

}  // namespace engine
