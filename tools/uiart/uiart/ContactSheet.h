#pragma once
#include <filesystem>
#include <string>

#include "uiart/UiAtlas.h"

namespace uiart {

// A review sheet of one atlas: every sprite on a neutral background with its name, sliced
// sprites also shown stretched so their borders can be judged.
class ContactSheet {
public:
    static bool Write(const UiAtlas& atlas, const std::filesystem::path& png, std::string& error);
};

}  // namespace uiart
