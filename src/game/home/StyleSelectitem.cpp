/*
 * Puts a style's icon on its cell, looking up the image node on first use and again on later calls
 * for as long as the pointer is null.
 */
#include "game/home/StyleSelectitem.h"

#include "engine/FormBinding.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "game/ui/UIUtils.h"

namespace game {

std::string StyleSelectitem::IconPath(int style) {
    // Style 0 gives "Home/ui_TipsNew_icon_2".
    return "Home/ui_TipsNew_icon_" + std::to_string(style + 2);
}

void StyleSelectitem::InitView(int style) {
    if (m_Icon == nullptr) {
        engine::FormBinding bind(GetNode());
        m_Icon = bind.Get<engine::Image>("Icon");
        if (!bind.Ok()) {
            engine::Log::Error(bind.Error());
            return;
        }
    }
    idx = style;
    UIUtils::ReplaceImageAtlasInModules(m_Icon, IconPath(style));
}

}  // namespace game
