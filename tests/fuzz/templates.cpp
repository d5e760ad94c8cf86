// Object templates (.prefab JSON): parsed with includes (an include of "Self.prefab" reads
// the input again, so loops and nesting are reached; "Missing…" is absent; anything else is
// a small plain node) and built as a node tree, which runs every component builder.

#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "engine/App.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/TemplateLoader.h"
#include "game/ui/GameComponents.h"

namespace {

// Component builders need the engine up (fonts, textures): one headless window for the run.
void StartEngine() {
    static std::unique_ptr<engine::App> app = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        game::GameComponents::Register();
        auto made = engine::App::CreateHeadless(270, 480);
        fuzz::Require(made && made->Ok(), "the headless window opens");
        return made;
    }();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string text(fuzz::Text(data, size));
    const engine::Template::IncludeResolver resolver =
        [&text](const std::string& path, const std::string&,
                std::string& resolved) -> std::optional<std::string> {
        resolved = path;
        if (path == "Self.prefab") return text;
        if (path.starts_with("Missing")) return std::nullopt;
        // Any other include is a small plain node, so real templates' includes resolve.
        return std::string(R"({"format": "pictavo-template", "version": 1,
            "root": {"name": "Included", "children": [{"name": "Label"}]}})");
    };
    engine::TemplateError error;
    const auto templ = engine::Template::Parse(text, "fuzz.prefab", error, resolver);
    if (!templ) {
        fuzz::Require(!error.message.empty(), "a refused template names a reason");
        return 0;
    }
    StartEngine();
    std::string buildError;
    const auto tree = engine::TemplateLoader::Build(*templ, buildError);
    fuzz::Require(tree != nullptr || !buildError.empty(), "a failed build names a reason");
    return 0;
}
