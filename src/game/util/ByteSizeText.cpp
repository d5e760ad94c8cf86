/*
 * Turns a byte count into short text, dividing by 1024 for each larger unit.
 */
#include "game/util/ByteSizeText.h"

#include <cstdio>

namespace game {

std::string ByteSizeText::Format(std::int64_t bytes) {
    if (bytes < 1024) return std::to_string(bytes < 0 ? 0 : bytes) + " B";
    const char* unit = " KB";
    double value = static_cast<double>(bytes) / 1024.0;
    // 1572864 bytes is 1536 KB, passes this test and prints as "1.50 MB".
    if (bytes > 1048575) {
        unit = " MB";
        value /= 1024.0;
    }
    if (bytes > 1073741823) {
        unit = " GB";
        value /= 1024.0;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%.2f%s", value, unit);
    return text;
}

}  // namespace game
