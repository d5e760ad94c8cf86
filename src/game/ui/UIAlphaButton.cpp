/*
 * Sets the alpha hit threshold at start; a node without an image is left alone.
 */
#include "game/ui/UIAlphaButton.h"

#include "engine/Image.h"
#include "engine/Node.h"

namespace game {

void UIAlphaButton::Start() {
    if (auto* image = GetNode().GetComponent<engine::Image>()) {
        image->SetAlphaHitTestMinimumThreshold(kAlphaThreshold);
    }
}

}  // namespace game
