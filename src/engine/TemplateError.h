#pragma once
// One template problem: the file, the node path inside it and what is wrong. Formatted as
// "gallery.prefab: node 'Gallery/Top/Score': Text.fontSize: expected a whole number".

#include <string>

namespace engine {

struct TemplateError {
    std::string file;
    std::string nodePath;  // empty when the problem is not inside a node
    std::string message;

    std::string ToString() const {
        std::string text = file.empty() ? std::string("<template>") : file;
        text += ": ";
        if (!nodePath.empty()) text += "node '" + nodePath + "': ";
        return text + message;
    }
};

}  // namespace engine
