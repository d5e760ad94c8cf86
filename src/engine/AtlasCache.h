#pragma once
// The atlases the engine has loaded, each kept once under its name ("GameStage_12"), and
// the hook through which an image asks for an atlas that is not loaded yet: the engine
// raises AtlasRequested with the atlas name and a callback; whoever loads atlases (the
// game installs the handler) hands the atlas back through it, or null when it failed.
// Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Event.h"

namespace engine {

class SpriteAtlas;

class AtlasCache {
public:
    using AtlasCallback = std::function<void(std::shared_ptr<SpriteAtlas>)>;
    using RequestEvent = Event<const std::string&, const AtlasCallback&>;

    // Raised when an image names an atlas that is not cached.
    static RequestEvent& AtlasRequested();

    // Caches `atlas` under its name, replacing an older one of that name.
    static void Add(std::shared_ptr<SpriteAtlas> atlas);
    static std::shared_ptr<SpriteAtlas> Find(std::string_view name);
    static void Remove(std::string_view name);
    static void Clear();
    static std::size_t Count();

    // Loads NAME.atlas from `path` once: a second call for a cached name answers the cached
    // atlas. Null (with the error logged) when the file is missing or malformed.
    static std::shared_ptr<SpriteAtlas> LoadFile(const std::string& path);

    // Hands the atlas to `done` at once when cached; otherwise raises AtlasRequested and
    // caches what the handler hands back before passing it on. With no handler installed
    // the request is logged and answered with null.
    static void Request(const std::string& name, AtlasCallback done);

private:
    static std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>>& Atlases();
};

}  // namespace engine
