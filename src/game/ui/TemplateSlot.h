#pragma once
// A template a screen builds copies of at run time (a year block of the awards list, a
// row of cups), named by the node that holds it and read once when the tree is built.

#include <memory>

#include "engine/Component.h"

namespace engine {
class Template;
}

namespace game {

class TemplateSlot : public engine::Component {
public:
    const std::shared_ptr<const engine::Template>& Template() const { return m_Template; }
    void SetTemplate(std::shared_ptr<const engine::Template> templ) { m_Template = std::move(templ); }
    // Builds a copy as the last child of `parent`; null (with an error logged) when the
    // slot is empty or the copy fails.
    engine::Node* Instantiate(engine::Node& parent) const;

private:
    std::shared_ptr<const engine::Template> m_Template;
};

}  // namespace game
