#pragma once
// Makes the transparent parts of its node's image let touches through: once started, the
// image is hit only where its pixel has an alpha of at least 0.5 (round or ragged buttons).

#include "engine/Component.h"

namespace game {

class UIAlphaButton : public engine::Component {
public:
    static constexpr float kAlphaThreshold = 0.5f;

protected:
    void Start() override;
};

}  // namespace game
