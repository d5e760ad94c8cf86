#pragma once
// Clips the node's children to its rectangle, for drawing and for pointer hits: the
// viewport of a scroll view whose viewport is a child of the scroll view's node.

#include "engine/Component.h"

namespace engine {

class RectMask : public Component {
public:
    bool ClipsChildren() const override { return Enabled(); }
};

}  // namespace engine
