/*
 * Keeps a process-wide map from class name to row type and table factory, guarded by one mutex.
 * Registration fills it, and lookups by name or by type read it under the same lock. A table can
 * be created only after its row class has been registered.
 */
#include "framework/DataRowRegistry.h"

#include <map>
#include <mutex>

#include "engine/Log.h"

namespace framework {

namespace {

struct Entry {
    std::type_index type;
    DataRowRegistry::TableFactory factory;
};

struct Registry {
    std::mutex mutex;
    // The transparent comparer lets lookups take a string_view without building a string.
    std::map<std::string, Entry, std::less<>> entries;
};

// Created on first use, so registration from another file's static initialiser works whatever the
// order.
Registry& Instance() {
    static Registry registry;
    return registry;
}

}  // namespace

bool DataRowRegistry::RegisterRaw(const std::string& fullName, std::type_index type,
                                  TableFactory factory) {
    Registry& registry = Instance();
    std::lock_guard lock(registry.mutex);
    auto it = registry.entries.find(fullName);
    if (it != registry.entries.end()) {
        // The factory from the first registration stays; the new one is discarded.
        if (it->second.type == type) return true;
        engine::Log::Error("Data row class name '" + fullName +
                           "' is already registered for another class.");
        return false;
    }
    registry.entries.emplace(fullName, Entry{type, std::move(factory)});
    return true;
}

bool DataRowRegistry::Has(std::string_view fullName) {
    Registry& registry = Instance();
    std::lock_guard lock(registry.mutex);
    return registry.entries.find(fullName) != registry.entries.end();
}

std::unique_ptr<DataTableBase> DataRowRegistry::CreateTable(std::string_view fullName,
                                                            std::string subName) {
    TableFactory factory;
    {
        Registry& registry = Instance();
        std::lock_guard lock(registry.mutex);
        auto it = registry.entries.find(fullName);
        if (it == registry.entries.end()) return nullptr;
        // The factory is copied and run after the lock is released, so it may call the registry
        // itself without deadlock.
        factory = it->second.factory;
    }
    return factory(std::move(subName));
}

std::optional<std::string> DataRowRegistry::NameOf(std::type_index type) {
    Registry& registry = Instance();
    std::lock_guard lock(registry.mutex);
    // A linear scan, as the map is keyed by name. A class registered under two names yields the
    // one that sorts first.
    for (const auto& [name, entry] : registry.entries) {
        if (entry.type == type) return name;
    }
    return std::nullopt;
}

void DataRowRegistry::Clear() {
    Registry& registry = Instance();
    std::lock_guard lock(registry.mutex);
    registry.entries.clear();
}

}  // namespace framework
