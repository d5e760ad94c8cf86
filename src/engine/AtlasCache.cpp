/*
 * Keeps loaded atlases in one process-wide map and answers lookups from it. LoadFile fills the map
 * from disk, while Request fills it through whatever handler listens to AtlasRequested, wrapping
 * the caller's callback so that a delivered atlas is cached before the caller sees it. Nothing
 * here takes a lock.
 */
#include "engine/AtlasCache.h"

#include <filesystem>

#include "engine/Log.h"
#include "engine/SpriteAtlas.h"

namespace engine {

AtlasCache::RequestEvent& AtlasCache::AtlasRequested() {
    static RequestEvent event;
    return event;
}

std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>>& AtlasCache::Atlases() {
    static std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> atlases;
    return atlases;
}

void AtlasCache::Add(std::shared_ptr<SpriteAtlas> atlas) {
    if (!atlas) return;
    const std::string name = atlas->Name();
    Atlases()[name] = std::move(atlas);
}

std::shared_ptr<SpriteAtlas> AtlasCache::Find(std::string_view name) {
    auto& atlases = Atlases();
    auto it = atlases.find(name);
    return it == atlases.end() ? nullptr : it->second;
}

void AtlasCache::Remove(std::string_view name) {
    auto& atlases = Atlases();
    // Only the cache's reference goes; holders of the shared pointer keep the atlas alive.
    if (auto it = atlases.find(name); it != atlases.end()) atlases.erase(it);
}

void AtlasCache::Clear() {
    Atlases().clear();
}

std::size_t AtlasCache::Count() {
    return Atlases().size();
}

std::shared_ptr<SpriteAtlas> AtlasCache::LoadFile(const std::string& path) {
    // The lookup key is the file's stem, so a repeat call hits the cache only when atlas->Name(),
    // the key Add uses, equals it.
    const std::string name = std::filesystem::path(path).stem().string();
    if (auto cached = Find(name)) return cached;
    std::string error;
    std::shared_ptr<SpriteAtlas> atlas = SpriteAtlas::LoadFile(path, error);
    if (!atlas) {
        Log::Error("SpriteAtlas: " + error);
        return nullptr;
    }
    Add(atlas);
    return atlas;
}

void AtlasCache::Request(const std::string& name, AtlasCallback done) {
    if (auto cached = Find(name)) {
        if (done) done(cached);
        return;
    }
    if (AtlasRequested().Empty()) {
        Log::Warning("SpriteAtlas: atlas '" + name + "' is requested but nothing loads atlases");
        if (done) done(nullptr);
        return;
    }
    // Captures by value, so a handler may copy this and answer after Request has returned.
    // Requests are not merged: two for one name before the first answer raise the event twice.
    AtlasCallback deliver = [name, done = std::move(done)](std::shared_ptr<SpriteAtlas> atlas) {
        if (atlas) Add(atlas);
        if (!atlas) Log::Warning("SpriteAtlas: atlas '" + name + "' could not be loaded");
        if (done) done(std::move(atlas));
    };
    AtlasRequested().Invoke(name, deliver);
}

}  // namespace engine
