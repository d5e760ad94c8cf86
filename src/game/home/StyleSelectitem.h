#pragma once
// One style icon in a row of styles: the theme page's chosen filter styles and the styles
// of an open album.

#include <string>

#include "engine/Component.h"

namespace engine {
class Image;
}

namespace game {

class StyleSelectitem : public engine::Component {
public:
    // The small icon of a style ("Home" atlas): "ui_TipsNew_icon_" and the style value + 2.
    static std::string IconPath(int style);

    // Shows style `style`.
    void InitView(int style);
    int Style() const { return idx; }
    engine::Image* Icon() const { return m_Icon; }

private:
    int idx = -1;
    engine::Image* m_Icon = nullptr;
};

}  // namespace game
