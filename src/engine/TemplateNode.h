#pragma once
// The checked form of one template node: what Template produces from a .prefab file and
// what TemplateLoader turns into a Node. Component properties stay JSON until the
// component's factory reads them, because other layers register component types.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Math.h"

namespace engine {

// The final rectangle-transform values of a node.
struct TemplateRect {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 scale{1.0f, 1.0f};
    float rotation = 0.0f;
};

struct TemplateComponent {
    std::string type;
    nlohmann::json properties = nlohmann::json::object();  // every field but "type"
    std::string file;  // the file the properties were written in, for messages
};

struct TemplateNode {
    std::string name;
    bool active = true;
    TemplateRect rect;
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
    std::string file;  // the file that defined this node (an included one for includes)
};

}  // namespace engine
