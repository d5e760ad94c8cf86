#pragma once
// Per-type free lists of IReference records, so that records posted every frame (event
// records, request parameters) are reused instead of allocated. Acquire<T>() hands out a
// record the caller owns until it gives it back with Release(); Release clears it first.
// Safe to call from any thread.

#include <cstddef>
#include <memory>
#include <mutex>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "framework/IReference.h"
#include "framework/ReferencePoolInfo.h"

namespace framework {

class ReferencePool {
public:
    ReferencePool() = delete;

    // A record of type T, cleared, from the free list or newly made. The caller owns it
    // until it hands it back with Release (or to a component that releases it, such as
    // EventSystem::Fire).
    template <typename T>
    static T* Acquire() {
        static_assert(std::is_base_of_v<IReference, T>, "pooled records derive from IReference");
        IReference* record =
            AcquireRaw(typeid(T), [] { return std::unique_ptr<IReference>(new T()); });
        return static_cast<T*>(record);
    }

    // Clears the record and puts it on the free list of its dynamic type. Releasing a record
    // that is already in the pool, or nullptr, is refused with an error log (a double release
    // would hand one record to two owners later).
    static void Release(IReference* record);

    // Makes `count` records of T ahead of time.
    template <typename T>
    static void Add(std::size_t count) {
        AddRaw(typeid(T), count, [] { return std::unique_ptr<IReference>(new T()); });
    }

    // Destroys the free records of T (records in use are not touched).
    template <typename T>
    static void RemoveUnused() {
        RemoveUnusedRaw(typeid(T));
    }

    template <typename T>
    static ReferencePoolInfo GetInfo() {
        return GetInfoRaw(typeid(T));
    }
    static std::vector<ReferencePoolInfo> GetAllInfos();

    // Destroys every free record and forgets every counter; records in use stay with their
    // owners and are simply destroyed if released later.
    static void ClearAll();

    // Number of record types the pool has seen.
    static std::size_t Count();

    // A unique_ptr deleter that gives the record back to the pool.
    struct Releaser {
        void operator()(IReference* record) const { ReferencePool::Release(record); }
    };
    template <typename T>
    using Pooled = std::unique_ptr<T, Releaser>;

    // Acquire as an owning pointer that releases itself.
    template <typename T>
    static Pooled<T> AcquirePooled() {
        return Pooled<T>(Acquire<T>());
    }

private:
    using Factory = std::unique_ptr<IReference> (*)();
    static IReference* AcquireRaw(const std::type_info& type, Factory make);
    static void AddRaw(const std::type_info& type, std::size_t count, Factory make);
    static void RemoveUnusedRaw(const std::type_info& type);
    static ReferencePoolInfo GetInfoRaw(const std::type_info& type);
};

}  // namespace framework
