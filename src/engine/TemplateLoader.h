#pragma once
// Turns templates into node trees. A template with any error builds nothing: the result
// has no node, and its error (file, node path, problem) is logged and returned.

#include <memory>
#include <string>
#include <string_view>

#include "engine/Template.h"

namespace engine {

class Node;

class TemplateLoader {
public:
    struct Result {
        Node* node = nullptr;
        std::string error;
        explicit operator bool() const { return node != nullptr; }
    };

    // Builds the template as the last child of `parent`.
    static Result Instantiate(const Template& templ, Node& parent);
    // Builds the tree without a parent; the caller owns it (null on error).
    static std::unique_ptr<Node> Build(const Template& templ, std::string& error);
    // Parses and builds template text; `sourceName` names it in messages.
    static Result InstantiateText(
        std::string_view text, const std::string& sourceName, Node& parent,
        const Template::IncludeResolver& resolver = Template::FileResolver());
    // Reads, parses and builds a file.
    static Result InstantiateFile(
        const std::string& path, Node& parent,
        const Template::IncludeResolver& resolver = Template::FileResolver());
};

}  // namespace engine
