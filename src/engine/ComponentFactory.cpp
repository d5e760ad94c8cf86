/*
 * Keeps one process-wide map from type name to builder, filled with the engine's types on first
 * use, so a registration can come before any lookup.
 */
#include "engine/ComponentFactory.h"

#include "engine/EngineComponents.h"

namespace engine {

std::map<std::string, ComponentFactory::Builder>& ComponentFactory::Registry() {
    static std::map<std::string, Builder> registry;
    static bool seeded = false;
    if (!seeded) {
        // The engine's own types come first, so other layers may replace one on purpose.
        seeded = true;
        EngineComponents::RegisterAll(registry);
    }
    return registry;
}

void ComponentFactory::Register(const std::string& type, Builder builder) {
    // An empty builder is ignored and leaves an existing entry in place.
    if (!builder) return;
    Registry()[type] = std::move(builder);
}

void ComponentFactory::Unregister(const std::string& type) {
    Registry().erase(type);
}

// The pointer refers into the map: it survives other registrations but not Unregister of this
// type.
const ComponentFactory::Builder* ComponentFactory::Find(const std::string& type) {
    auto& registry = Registry();
    auto it = registry.find(type);
    return it == registry.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentFactory::Types() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : Registry()) names.push_back(name);
    return names;
}

}  // namespace engine
