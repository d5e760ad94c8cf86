/*
 * Keeps a free list and counters per record type in one process-wide table behind one mutex.
 * Acquiring pops a free record or makes one and gives up ownership as a raw pointer; releasing
 * clears the record and takes ownership back. A type's entry appears on first use, even when that
 * use is just a query, so Count includes types that were merely asked about.
 */
#include "framework/ReferencePool.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"

namespace framework {

namespace {

struct TypePool {
    std::string typeName;
    std::vector<std::unique_ptr<IReference>> unused;
    ReferencePoolInfo counters;
};

struct PoolState {
    std::mutex mutex;
    std::unordered_map<std::type_index, TypePool> pools;
};

PoolState& State() {
    static PoolState state;  // lives for the process; pooled records outlive every component
    return state;
}

TypePool& PoolOf(PoolState& state, const std::type_info& type) {
    // Map nodes stay put on rehash, so the returned reference remains good while the caller holds
    // the lock.
    auto [it, inserted] = state.pools.try_emplace(std::type_index(type));
    if (inserted) it->second.typeName = type.name();
    return it->second;
}

ReferencePoolInfo InfoOf(const TypePool& pool) {
    ReferencePoolInfo info = pool.counters;
    info.typeName = pool.typeName;
    info.unusedCount = pool.unused.size();
    return info;
}

}  // namespace

IReference* ReferencePool::AcquireRaw(const std::type_info& type, Factory make) {
    PoolState& state = State();
    std::lock_guard lock(state.mutex);
    TypePool& pool = PoolOf(state, type);
    ++pool.counters.acquireCount;
    ++pool.counters.usingCount;
    // The most recently released record is reused first. The factory runs with the non-recursive
    // mutex held, so a record's constructor must not call the pool.
    if (pool.unused.empty()) {
        ++pool.counters.addCount;
        return make().release();
    }
    IReference* record = pool.unused.back().release();
    pool.unused.pop_back();
    return record;
}

void ReferencePool::Release(IReference* record) {
    if (record == nullptr) {
        engine::Log::Error("Reference is invalid.");
        return;
    }
    // Cleared before the lock is taken, so Clear may itself release records this one owns.
    record->Clear();
    PoolState& state = State();
    std::lock_guard lock(state.mutex);
    TypePool& pool = PoolOf(state, typeid(*record));
    // A linear scan, so a release costs more the longer the free list is.
    const bool already = std::any_of(pool.unused.begin(), pool.unused.end(),
                                     [record](const auto& r) { return r.get() == record; });
    if (already) {
        engine::Log::Error("The reference has been released: " + pool.typeName);
        return;
    }
    ++pool.counters.releaseCount;
    // A record acquired before ClearAll can come back to fresh counters; without the test the
    // unsigned count would wrap from 0 to its maximum.
    if (pool.counters.usingCount > 0) --pool.counters.usingCount;
    pool.unused.emplace_back(record);
}

void ReferencePool::AddRaw(const std::type_info& type, std::size_t count, Factory make) {
    PoolState& state = State();
    std::lock_guard lock(state.mutex);
    TypePool& pool = PoolOf(state, type);
    // Records made ahead count as added but not as acquired or in use: adding 4 and acquiring 1
    // gives add 4, using 1, unused 3.
    pool.counters.addCount += count;
    for (std::size_t i = 0; i < count; ++i) pool.unused.push_back(make());
}

void ReferencePool::RemoveUnusedRaw(const std::type_info& type) {
    PoolState& state = State();
    std::lock_guard lock(state.mutex);
    TypePool& pool = PoolOf(state, type);
    pool.counters.removeCount += pool.unused.size();
    pool.unused.clear();
}

ReferencePoolInfo ReferencePool::GetInfoRaw(const std::type_info& type) {
    PoolState& state = State();
    std::lock_guard lock(state.mutex);
    return InfoOf(PoolOf(state, type));
}

std::vector<ReferencePoolInfo> ReferencePool::GetAllInfos() {
    PoolState& state = State();
    std::lock_guard lock(state.mutex);
    std::vector<ReferencePoolInfo> infos;
    infos.reserve(state.pools.size());
    for (const auto& [type, pool] : state.pools) infos.push_back(InfoOf(pool));
    return infos;
}

void ReferencePool::ClearAll() {
    PoolState& state = State();
    std::unordered_map<std::type_index, TypePool> dropped;
    {
        std::lock_guard lock(state.mutex);
        dropped.swap(state.pools);
    }
    // Destroyed outside the lock: a record's destructor may release records it owns.
}

std::size_t ReferencePool::Count() {
    PoolState& state = State();
    std::lock_guard lock(state.mutex);
    return state.pools.size();
}

}  // namespace framework
