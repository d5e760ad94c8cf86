/*
 * Decides whether a name is a plain relative path by scanning its characters and then its
 * components, and joins accepted names to a root folder.
 */
#include "framework/ResourcePath.h"

#include <algorithm>

namespace framework {

std::optional<std::string> ResourcePath::Validate(std::string_view assetName) {
    if (assetName.empty()) return "the name is empty";
    if (assetName.front() == '/') return "absolute paths are not allowed";
    for (const char c : assetName) {
        // Where char is signed, bytes from 0x80 up are negative and would wrongly count as control
        // characters without the cast.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return "control characters are not allowed";
        if (c == '\\') return "backslashes are not allowed";
        if (c == ':') return "drive letters and schemes are not allowed";
    }
    std::size_t start = 0;
    // The <= lets a trailing slash be seen: for "a/" the second pass starts at 2, the size, and
    // finds an empty part.
    while (start <= assetName.size()) {
        const std::size_t end = std::min(assetName.find('/', start), assetName.size());
        const std::string_view part = assetName.substr(start, end - start);
        if (part.empty()) return "empty path components are not allowed";
        if (part == "." || part == "..") return "'.' and '..' components are not allowed";
        start = end + 1;
    }
    return std::nullopt;
}

std::filesystem::path ResourcePath::Join(const std::filesystem::path& root,
                                         std::string_view assetName) {
    return root / std::filesystem::path(std::string(assetName));
}

}  // namespace framework
