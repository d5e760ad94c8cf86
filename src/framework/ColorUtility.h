#pragma once
// Colours written as text the way web pages write them: "#RGB", "#RGBA", "#RRGGBB",
// "#RRGGBBAA" (case-insensitive) or one of the common colour names ("red", "white",
// "orange" ...). Anything else is not a colour.

#include <optional>
#include <string>

#include "engine/Math.h"

namespace framework {

class ColorUtility {
public:
    static std::optional<engine::Color> TryParseHtmlString(const std::string& text);
};

}  // namespace framework
