#pragma once
// The counters of one record type in the ReferencePool, for leak checks and tests.

#include <cstddef>
#include <string>

namespace framework {

struct ReferencePoolInfo {
    std::string typeName;
    std::size_t unusedCount = 0;   // records waiting in the pool
    std::size_t usingCount = 0;    // records handed out and not yet released
    std::size_t acquireCount = 0;  // Acquire calls
    std::size_t releaseCount = 0;  // Release calls
    std::size_t addCount = 0;      // records the pool had to make because none was free
    std::size_t removeCount = 0;   // records the pool destroyed (Clear of the pool)
};

}  // namespace framework
