/*
 * Puts atlas sprites on images and hands whole atlases to callers, loading an atlas on demand and
 * sharing one load between those who wait for it. An image request tries the sprite cache, then
 * the atlas cache, and otherwise queues a task; the first task for an atlas starts the load, whose
 * callback fills the cache and works off the queue. Caches and queue are shared statics used
 * without a lock, so requests and load callbacks belong on one thread.
 */
#include "game/ui/UIUtils.h"

#include <algorithm>

#include "engine/AtlasCache.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/SpriteAtlas.h"
#include "framework/AtlasAsset.h"
#include "framework/ResourceComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/QKConstant.h"
#include "game/data/AssetUtility.h"

namespace game {

std::unordered_map<std::string, UIUtils::CachedAtlas>& UIUtils::AtlasDict() {
    static std::unordered_map<std::string, CachedAtlas> dict;
    return dict;
}

// Weak pointers, so a cached entry does not raise the use count by which ReleaseUnusedAtlases
// judges a sprite.
std::unordered_map<std::string, std::weak_ptr<engine::Sprite>>& UIUtils::SpriteDict() {
    static std::unordered_map<std::string, std::weak_ptr<engine::Sprite>> dict;
    return dict;
}

std::unordered_map<std::string, std::vector<UIUtils::OnImageLoadTask>>& UIUtils::OnLoadTask() {
    static std::unordered_map<std::string, std::vector<OnImageLoadTask>> tasks;
    return tasks;
}

std::string UIUtils::FormatImagePath(std::string_view atlasPath, std::string_view imageName) {
    return std::string(atlasPath) + "/" + std::string(imageName);
}

engine::Color UIUtils::HexColor(const char* text) {
    engine::Color c;
    engine::Color::FromHex(text, c);
    return c;
}

void UIUtils::ReplaceImageAtlasInModules(engine::Image* obj, std::string_view imagePath, bool setNativeSize) {
    // Splits at the last slash, since the atlas path may hold slashes itself: "Home/Icons/star" is
    // the image "star" in the atlas "Home/Icons".
    const auto slash = imagePath.rfind('/');
    if (slash == std::string_view::npos) {
        engine::Log::Warning("Image reference '" + std::string(imagePath) + "' has no atlas part.");
        return;
    }
    ReplaceImageAtlasInModules(obj, std::string(imagePath.substr(0, slash)), std::string(imagePath.substr(slash + 1)),
                               setNativeSize);
}

void UIUtils::ReplaceImageAtlasInModules(engine::Image* obj, const std::string& atlasPath,
                                         const std::string& imageName, bool setNativeSize) {
    ReplaceImageInAtlas(obj, atlasPath, imageName, setNativeSize, QKConstant::Standard::PATH_Modules);
}

void UIUtils::SetSprite(engine::Image& img, std::shared_ptr<engine::Sprite> sprite, bool setNativeSize) {
    if (!img.Enabled()) img.SetEnabled(true);
    img.SetSprite(std::move(sprite));
    if (setNativeSize) SetNativeSize(img);
}

void UIUtils::ReplaceImageInAtlas(engine::Image* obj, const std::string& atlasPath, const std::string& imageName,
                                  bool setNativeSize, const std::string& rootName) {
    if (obj == nullptr) {
        engine::Log::Error("ReplaceImageInAtlas obj is null," + atlasPath + "-" + imageName);
        return;
    }
    const std::string key = FormatImagePath(atlasPath, imageName);
    if (auto it = SpriteDict().find(key); it != SpriteDict().end()) {
        // The entry may outlive its sprite; then the search goes on with the atlas, and a sprite
        // found there overwrites the entry.
        if (auto sprite = it->second.lock()) {
            SetSprite(*obj, std::move(sprite), setNativeSize);
            return;
        }
    }
    auto atlas = AtlasDict().find(atlasPath);
    if (atlas == AtlasDict().end()) {
        // Hidden while waiting, so the old picture does not show. SetSprite enables it again; if
        // the load fails or the sprite is missing, it stays disabled.
        if (obj->Enabled()) obj->SetEnabled(false);
        // The node handle goes along with the raw image pointer so that OnAtlasLoaded can check
        // that the node still exists before it touches the image.
        Enqueue(atlasPath, {obj, obj->GetNode().Ref(), setNativeSize, imageName, {}}, rootName);
        return;
    }
    auto sprite = atlas->second.atlas->GetSprite(imageName);
    if (!sprite) {
        engine::Log::Warning("Atlas '" + atlasPath + "' has no sprite '" + imageName + "'.");
        return;
    }
    SpriteDict()[key] = sprite;
    SetSprite(*obj, std::move(sprite), setNativeSize);
}

void UIUtils::Enqueue(const std::string& atlasPath, OnImageLoadTask task, const std::string& rootName) {
    // Only the first waiter creates the list and starts a load, with its own root name; later ones
    // for the same atlas path join it. The task is added before the load starts, so a load that
    // answers at once already finds it.
    auto [it, created] = OnLoadTask().try_emplace(atlasPath);
    it->second.push_back(std::move(task));
    if (created) LoadAtlas(atlasPath, rootName);
}

void UIUtils::ReplaceAtlas2(const std::string& atlasPath, AtlasCallback callback) {
    ReplaceAtlasByRootName(atlasPath, std::move(callback), QKConstant::Standard::PATH_Modules);
}

void UIUtils::ReplaceAtlasByRootName(const std::string& atlasPath, AtlasCallback callback,
                                     const std::string& rootName) {
    if (auto it = AtlasDict().find(atlasPath); it != AtlasDict().end()) {
        if (callback) callback(it->second.atlas);
        return;
    }
    Enqueue(atlasPath, {nullptr, {}, false, {}, std::move(callback)}, rootName);
}

void UIUtils::LoadAtlas(const std::string& atlasPath, const std::string& rootName) {
    ++s_LoadsStarted;
    const std::string assetName = AssetUtility::GetAtlasAsset(atlasPath, rootName);
    // Captured by both callbacks: once CleanCache has raised the number, this load no longer
    // matches it and leaves the waiters of newer loads alone.
    const std::uint64_t generation = s_Generation;
    framework::LoadAssetCallbacks callbacks;
    callbacks.success = [atlasPath, generation](const std::string& name, std::shared_ptr<framework::Asset> asset,
                                                float, const std::any&) {
        auto* atlasAsset = dynamic_cast<framework::AtlasAsset*>(asset.get());
        if (atlasAsset == nullptr || !atlasAsset->Atlas()) {
            engine::Log::Error("Can not load Atlas '" + atlasPath + "' from '" + name +
                               "' with error message 'the asset is not a sprite atlas'.");
            if (generation == s_Generation) OnLoadTask().erase(atlasPath);
            return;
        }
        // A new entry has a null asset, so there is nothing to unload. A filled one can meet this
        // load when CleanCache ran between two requests: both loads finish, and the second
        // replaces the first.
        CachedAtlas& cached = AtlasDict()[atlasPath];
        // A second load of a cached atlas keeps one reference on the asset.
        if (cached.asset) GameEntry::Resource().UnloadAsset(cached.asset);
        // Stored before the waiters are served, so a callback that asks for the same atlas gets it
        // from the cache.
        cached = {atlasAsset->Atlas(), asset};
        // A load started before the caches were cleaned serves nobody: its waiters are gone.
        if (generation == s_Generation) OnAtlasLoaded(atlasPath, atlasAsset->Atlas());
    };
    callbacks.failure = [atlasPath, generation](const std::string& name, framework::LoadResourceStatus,
                                                const std::string& error, const std::any&) {
        engine::Log::Error("Can not load Atlas '" + atlasPath + "' from '" + name + "' with error message '" + error +
                           "'.");
        if (generation != s_Generation) return;
        // Forget the waiters so that the next request loads again; answer atlas requests
        // with nothing so their callers are not left waiting.
        auto it = OnLoadTask().find(atlasPath);
        if (it == OnLoadTask().end()) return;
        // Taken out and erased before the callbacks run: one that requests the atlas again then
        // starts a new list and a new load, and this loop is not disturbed.
        auto tasks = std::move(it->second);
        OnLoadTask().erase(it);
        for (auto& task : tasks) {
            if (task.AtlasCallbackFn) task.AtlasCallbackFn(nullptr);
        }
    };
    GameEntry::Resource().LoadAsset(assetName, framework::AssetType::SpriteAtlas, 0, std::move(callbacks));
}

void UIUtils::OnAtlasLoaded(const std::string& atlasPath, std::shared_ptr<engine::SpriteAtlas> atlas) {
    auto it = OnLoadTask().find(atlasPath);
    if (it == OnLoadTask().end()) return;
    auto tasks = std::move(it->second);
    // The list is done with: a request after the atlas has been let go loads it again.
    OnLoadTask().erase(it);
    for (auto& task : tasks) {
        if (!task.AtlasImageName.empty()) {
            auto sprite = atlas->GetSprite(task.AtlasImageName);
            if (!sprite) {
                engine::Log::Warning("Atlas '" + atlasPath + "' has no sprite '" + task.AtlasImageName + "'.");
                continue;
            }
            // The sprite is cached even when the image's node is gone; only the assignment is
            // skipped.
            SpriteDict()[FormatImagePath(atlasPath, task.AtlasImageName)] = sprite;
            if (task.Node && task.Img != nullptr) SetSprite(*task.Img, sprite, task.SetNativeSize);
        } else if (task.AtlasCallbackFn) {
            task.AtlasCallbackFn(atlas);
        }
    }
}

void UIUtils::SetNativeSize(engine::Image& img) {
    const auto& sprite = img.GetSprite();
    if (!sprite) return;
    img.SetNativeSize();
    const float ppu = sprite->PixelsPerUnit();
    // The engine's size is scaled by pixels per unit over 100: a width of 64 at 200 becomes 64 *
    // 200 / 100 = 128. At 100 the factor is 1, and zero or less gives no usable factor, so both
    // keep the engine's size.
    if (ppu == 100.0f || ppu <= 0.0f) return;
    engine::RectTransform& rect = img.Transform();
    const engine::Vec2 size = rect.Size();
    rect.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x * ppu / 100.0f);
    rect.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y * ppu / 100.0f);
}

void UIUtils::ReplaceImageMaterial(engine::Image* obj, const std::string& materialPath, const std::string& rootName) {
    // The engine draws the grey look itself; the only material the game asks for is it.
    (void)rootName;
    if (obj == nullptr) return;
    if (materialPath != "GrayImage") {
        engine::Log::Warning("Material '" + materialPath + "' is not known; the grey look is used.");
    }
    obj->SetGrey(true);
}

std::size_t UIUtils::ReleaseUnusedAtlases() {
    std::size_t released = 0;
    auto& atlases = AtlasDict();
    for (auto it = atlases.begin(); it != atlases.end();) {
        const std::shared_ptr<engine::SpriteAtlas> atlas = it->second.atlas;
        // Each sprite is held once by its atlas and its page once by the atlas's sprites'
        // page; any other holder is an image (or a form, a service) still using it.
        const bool used =
            !atlas || atlas->PageTexture().UseCount() > 1 ||
            std::any_of(atlas->GetSprites().begin(), atlas->GetSprites().end(),
                        [](const std::shared_ptr<engine::Sprite>& s) { return s.use_count() > 1; });
        // One outside holder of a sprite is enough to keep the atlas: the atlas's own hold plus
        // one image makes 2. An entry without an atlas is kept too.
        if (used) {
            ++it;
            continue;
        }
        // Finds the atlas's sprites by their page texture rather than by key, and drops dead
        // entries of other atlases on the way.
        std::erase_if(SpriteDict(), [&atlas](const auto& entry) {
            const std::shared_ptr<engine::Sprite> sprite = entry.second.lock();
            return !sprite || sprite->GetTexture() == atlas->PageTexture();
        });
        // Another atlas may be registered under the same name; that one stays.
        if (engine::AtlasCache::Find(atlas->Name()) == atlas) engine::AtlasCache::Remove(atlas->Name());
        if (it->second.asset && GameEntry::HasResource())
            GameEntry::Resource().UnloadAsset(it->second.asset);
        it = atlases.erase(it);
        ++released;
    }
    return released;
}

void UIUtils::CleanCache() {
    // Loads under way are not cancelled here, so the new number marks them as old. One that still
    // succeeds puts its atlas into the cache but serves no waiters.
    ++s_Generation;
    SpriteDict().clear();
    AtlasDict().clear();
    OnLoadTask().clear();
}

void UIUtils::InstallAtlasHandler() {
    // 0 means not installed, so a second call does not add a second handler that would answer the
    // same request twice.
    if (s_HandlerId != 0) return;
    // The name the engine asks for is used as an atlas path under the modules root. A cached atlas
    // is handed to the callback at once, and a load that reports a failure hands it null.
    s_HandlerId = engine::AtlasCache::AtlasRequested().Add(
        [](const std::string& name, const engine::AtlasCache::AtlasCallback& done) { ReplaceAtlas2(name, done); });
}

void UIUtils::RemoveAtlasHandler() {
    if (s_HandlerId == 0) return;
    engine::AtlasCache::AtlasRequested().Remove(s_HandlerId);
    s_HandlerId = 0;
}

}  // namespace game
