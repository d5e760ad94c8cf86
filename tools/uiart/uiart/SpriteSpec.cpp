/*
 * Looks up a sprite's painter options by key, giving the caller's fallback when a key is absent.
 */
#include "uiart/SpriteSpec.h"

#include <cstdlib>

namespace uiart {

std::string SpriteSpec::Option(const std::string& key, const std::string& fallback) const {
    const auto it = options.find(key);
    return it == options.end() ? fallback : it->second;
}

double SpriteSpec::Number(const std::string& key, double fallback) const {
    const auto it = options.find(key);
    if (it == options.end() || it->second.empty()) return fallback;
    char* end = nullptr;
    const double value = std::strtod(it->second.c_str(), &end);
    // Text must be a number to its last character: "12px" stops at 'p' and gives the fallback.
    return (end != nullptr && *end == '\0') ? value : fallback;
}

}  // namespace uiart
