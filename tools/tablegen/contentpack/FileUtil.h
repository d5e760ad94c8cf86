#pragma once
// File helpers of the content tools: sorted listings (so output never depends on directory
// order), whole-file reads, and writes that leave an unchanged file untouched.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "contentpack/Diagnostics.h"

namespace contentpack {

// Regular files directly in `folder` whose name ends in `extension`, sorted by name.
std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& folder,
                                             const std::string& extension);
// Every regular file below `folder`, as paths relative to it with '/' separators, sorted.
std::vector<std::string> ListFilesRecursive(const std::filesystem::path& folder);

std::optional<std::string> ReadFile(const std::filesystem::path& path);
// Creates parent folders; skips the write when the file already holds exactly `content`.
bool WriteFileIfChanged(const std::filesystem::path& path, const std::string& content,
                        Diagnostics& diagnostics);

}  // namespace contentpack
