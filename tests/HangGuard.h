#pragma once
// Wall-clock bounds of tests that wait for worker threads or a loopback server. They only
// stop a test that hangs; how long the wait really takes depends on the machine. Under an
// emulator (tools/test --arch arm64) everything runs several times slower, so each bound is
// multiplied by PICTAVO_TEST_TIME_SCALE when that is set to a number above 1.

#include <chrono>
#include <cstdlib>

namespace pictavo_testing {

inline double WallClockScale() {
    const char* text = std::getenv("PICTAVO_TEST_TIME_SCALE");
    if (text == nullptr) return 1.0;
    char* end = nullptr;
    const double scale = std::strtod(text, &end);
    return end != text && *end == '\0' && scale > 1.0 && scale <= 1000.0 ? scale : 1.0;
}

// `base` of wall time on a native build, scaled for an emulated one.
inline std::chrono::milliseconds HangBound(std::chrono::milliseconds base) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(base * WallClockScale());
}

inline std::chrono::steady_clock::time_point HangDeadline(std::chrono::milliseconds base) {
    return std::chrono::steady_clock::now() + HangBound(base);
}

}  // namespace pictavo_testing
