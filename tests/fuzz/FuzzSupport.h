#pragma once
// What every fuzz target shares: the libFuzzer entry point's declaration, a quiet log (a
// reader that refuses input logs why, and printing that for every input would be most of
// the run) and a check that aborts with a message, so a broken invariant is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

inline void Quiet() {
    static const bool once = [] {
        engine::Log::SetConsoleEnabled(false);
        engine::Log::SetMinLevel(engine::LogLevel::Fatal);
        return true;
    }();
    (void)once;
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Aborts (a finding) when a property of the reader does not hold.
inline void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

}  // namespace fuzz
