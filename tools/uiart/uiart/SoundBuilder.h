#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "uiart/SoundTable.h"

namespace uiart {

// Synthesises every asset the sound table names and writes it as
// {out}/Assets/GameMain/QKResources/Sounds/{name}.ogg, checking that each file decodes.
class SoundBuilder {
public:
    static std::filesystem::path SoundPath(const std::filesystem::path& out,
                                           const std::string& name);
    // Encoded bytes of one asset; empty with a message when the name has no recipe.
    static std::string Encode(const std::string& assetName, std::string& error);
    static bool BuildAll(const std::vector<SoundTable::Row>& rows, const std::filesystem::path& out,
                         std::string& error);
};

}  // namespace uiart
