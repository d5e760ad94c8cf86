#pragma once
// Marks the root node of an instantiated template with where it came from, so that later
// errors (a form binding a path that is not there) can name the file.

#include <string>

#include "engine/Component.h"

namespace engine {

class TemplateInstance : public Component {
public:
    TemplateInstance(std::string source, std::string logic)
        : m_Source(std::move(source)), m_Logic(std::move(logic)) {}

    const std::string& Source() const { return m_Source; }
    // The form logic class the template names; empty when none.
    const std::string& Logic() const { return m_Logic; }

private:
    std::string m_Source;
    std::string m_Logic;
};

}  // namespace engine
