#pragma once
// The size text of download progress: "512 B", "1.50 KB", "1.00 MB", "2.25 GB" (binary
// units, two decimals above bytes). The update screen and the download form show sizes so.

#include <cstdint>
#include <string>

namespace game {

class ByteSizeText {
public:
    static std::string Format(std::int64_t bytes);
};

}  // namespace game
