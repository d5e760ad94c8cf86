#pragma once
// Puts sprites of picture and UI atlases onto images without the caller loading the atlas
// first. A request for an atlas that is not loaded hides the image, waits in the atlas's
// list and starts one load; when the atlas arrives every waiting request is served in
// order. Each atlas is loaded once while cached and each sprite taken out of it once.
// A failed load is logged and forgets its waiting list, so the next request loads again.
// The cache is bounded by what is shown: ReleaseUnusedAtlases lets go of every atlas none of
// whose sprites an image or anyone else still holds (the game calls it every few seconds),
// so the pictures of stages, albums and days that were on screen once do not pile up.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/NodeRef.h"

namespace engine {
class Image;
class Sprite;
class SpriteAtlas;
}  // namespace engine

namespace framework {
class Asset;
}  // namespace framework

namespace game {

class UIUtils {
public:
    using AtlasCallback = std::function<void(std::shared_ptr<engine::SpriteAtlas>)>;

    // `imagePath` is "Atlas/sprite" (split at its last '/').
    static void ReplaceImageAtlasInModules(engine::Image* obj, std::string_view imagePath, bool setNativeSize = false);
    static void ReplaceImageAtlasInModules(engine::Image* obj, const std::string& atlasPath,
                                           const std::string& imageName, bool setNativeSize);
    static void ReplaceImageInAtlas(engine::Image* obj, const std::string& atlasPath, const std::string& imageName,
                                    bool setNativeSize, const std::string& rootName);
    static std::string FormatImagePath(std::string_view atlasPath, std::string_view imageName);
    // A "#RRGGBB" colour of the layout code; an unreadable one is black.
    static engine::Color HexColor(const char* text);
    // The handler of the engine's atlas request (atlases of the "Modules" root).
    static void ReplaceAtlas2(const std::string& atlasPath, AtlasCallback callback);
    static void ReplaceAtlasByRootName(const std::string& atlasPath, AtlasCallback callback,
                                       const std::string& rootName);
    static void LoadAtlas(const std::string& atlasPath, const std::string& rootName);
    // The engine's native size, corrected for the sprite's pixels per unit.
    static void SetNativeSize(engine::Image& img);
    // The grey look of locked and unavailable items ("GrayImage").
    static void ReplaceImageMaterial(engine::Image* obj, const std::string& materialPath, const std::string& rootName);
    static void CleanCache();
    // Drops every cached atlas that nothing uses any more (no sprite of it held outside the
    // cache, its page held by nobody else) and gives its asset back to the resource manager.
    // Returns how many went. Allocates nothing when none goes.
    static std::size_t ReleaseUnusedAtlases();

    // Installs ReplaceAtlas2 as the engine's atlas-request handler (once).
    static void InstallAtlasHandler();
    static void RemoveAtlasHandler();

    // Test views of the caches.
    static bool HasAtlas(const std::string& atlasPath) { return AtlasDict().count(atlasPath) != 0; }
    static bool IsWaiting(const std::string& atlasPath) { return OnLoadTask().count(atlasPath) != 0; }
    static int LoadsStarted() { return s_LoadsStarted; }
    static std::size_t CachedAtlasCount() { return AtlasDict().size(); }

private:
    struct OnImageLoadTask {
        engine::Image* Img = nullptr;
        engine::NodeRef Node;  // turns null when the image's node is destroyed
        bool SetNativeSize = false;
        std::string AtlasImageName;
        AtlasCallback AtlasCallbackFn;
    };
    // A loaded atlas with the asset that holds the resource manager's reference on it.
    struct CachedAtlas {
        std::shared_ptr<engine::SpriteAtlas> atlas;
        std::shared_ptr<framework::Asset> asset;
    };
    static std::unordered_map<std::string, CachedAtlas>& AtlasDict();
    // Sprites handed out, by "atlas/sprite"; the atlas owns them, so the entries are weak.
    static std::unordered_map<std::string, std::weak_ptr<engine::Sprite>>& SpriteDict();
    static std::unordered_map<std::string, std::vector<OnImageLoadTask>>& OnLoadTask();
    static void Enqueue(const std::string& atlasPath, OnImageLoadTask task, const std::string& rootName);
    static void OnAtlasLoaded(const std::string& atlasPath, std::shared_ptr<engine::SpriteAtlas> atlas);
    static void SetSprite(engine::Image& img, std::shared_ptr<engine::Sprite> sprite, bool setNativeSize);

    static inline int s_LoadsStarted = 0;
    static inline std::uint64_t s_Generation = 0;  // bumped by CleanCache
    static inline std::uint64_t s_HandlerId = 0;
};

}  // namespace game
