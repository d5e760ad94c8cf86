#pragma once
// Registers the recycled list's template component types ("ScrollList", "UICell",
// "EventScrollRect") with the engine's component factory.

#include <memory>
#include <string>

namespace engine {
class Template;
class TemplateContext;
}  // namespace engine

namespace game {

class ScrollListComponents {
public:
    // Safe to call more than once.
    static void Register();

    // Loads a list's item template named as an include is, relative to the file that names
    // it: through the resource manager when the game has one and the file is an asset,
    // else on disk. Null and `error` when it cannot be read or parsed.
    static std::shared_ptr<const engine::Template> LoadItemTemplate(const std::string& itemPath,
                                                                    const std::string& fromFile,
                                                                    std::string& error);
};

}  // namespace game
