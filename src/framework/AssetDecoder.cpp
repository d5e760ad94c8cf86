/*
 * Reads a file in binary mode into memory for the decoders, reporting failure through a message.
 */
#include "framework/AssetDecoder.h"

#include <fstream>
#include <sstream>

namespace framework {

bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open '" + file.string() + "'";
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        error = "cannot read '" + file.string() + "'";
        return false;
    }
    // Assigned last, so a failed read leaves `bytes` untouched; an empty file succeeds with empty
    // bytes.
    bytes = std::move(buffer).str();
    return true;
}

}  // namespace framework
