#pragma once
// Registers the template builders of the engine's own components (Image, Text, Button,
// Toggle, Slider, InputField, ScrollRect, Canvas, CanvasGroup, Animator, ParticleSystem).

#include <map>
#include <string>

#include "engine/ComponentFactory.h"

namespace engine {

class EngineComponents {
public:
    static void RegisterAll(std::map<std::string, ComponentFactory::Builder>& registry);
};

}  // namespace engine
