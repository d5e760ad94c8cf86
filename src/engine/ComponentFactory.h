#pragma once
// Makes components from template entries by type name. The engine registers its own
// widgets; the framework and the game register theirs ("UILocalization", "DifferentBtn")
// before their templates are instantiated. A builder adds the component to the node and
// reads its properties; it returns false after recording an error in the fields.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Node;
class TemplateContext;
class TemplateFields;

class ComponentFactory {
public:
    using Builder = std::function<bool(Node& node, TemplateFields& fields, TemplateContext& ctx)>;

    // Registers (or replaces) the builder of a type name.
    static void Register(const std::string& type, Builder builder);
    static void Unregister(const std::string& type);
    // The builder of a type, or null when the type is unknown.
    static const Builder* Find(const std::string& type);
    static bool Has(const std::string& type) { return Find(type) != nullptr; }
    // Every registered type name, sorted.
    static std::vector<std::string> Types();

private:
    static std::map<std::string, Builder>& Registry();
};

}  // namespace engine
