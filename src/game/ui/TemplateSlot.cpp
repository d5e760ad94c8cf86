/*
 * Builds a copy of the slot's template under a given parent, and logs an error when the slot is
 * empty or the build fails.
 */
#include "game/ui/TemplateSlot.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/TemplateLoader.h"

namespace game {

engine::Node* TemplateSlot::Instantiate(engine::Node& parent) const {
    if (!m_Template) {
        engine::Log::Error("TemplateSlot on '" + GetNode().Name() + "' holds no template");
        return nullptr;
    }
    auto built = engine::TemplateLoader::Instantiate(*m_Template, parent);
    if (!built) engine::Log::Error("TemplateSlot: " + built.error);
    return built.node;
}

}  // namespace game
