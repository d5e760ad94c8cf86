#include "engine/EngineComponents.h"

namespace engine {

void EngineComponents::RegisterAll(std::map<std::string, ComponentFactory::Builder>& registry) {
    (void)registry;
}

}  // namespace engine
