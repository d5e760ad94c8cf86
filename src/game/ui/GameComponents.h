#pragma once
// Registers the game's own template component types (UILocalization, LanguageNowReload …)
// with the engine's component factory, so form templates can carry them.

#include <string>

#include "engine/ComponentFactory.h"
#include "engine/Node.h"
#include "engine/TemplateFields.h"

namespace game {

class GameComponents {
public:
    // Safe to call more than once.
    static void Register();

    // Registers a component that a template names and that takes no properties.
    template <typename T>
    static void RegisterPlain(const std::string& type) {
        engine::ComponentFactory::Register(
            type, [](engine::Node& node, engine::TemplateFields& fields, engine::TemplateContext&) {
                node.AddComponent<T>();
                return fields.Finish();
            });
    }
};

}  // namespace game
