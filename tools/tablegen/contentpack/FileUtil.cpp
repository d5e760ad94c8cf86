/*
 * Lists folders in sorted order, and reads and replaces whole files as raw bytes. A folder that
 * cannot be opened lists as empty, so callers may pass optional ones. A write first reads the
 * target and touches the disk only when the bytes differ.
 */
#include "contentpack/FileUtil.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace contentpack {

namespace fs = std::filesystem;

std::vector<fs::path> ListFiles(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        // The suffix is compared with its case, so ".ttf" does not match "A.TTF"; the size test
        // keeps the subtraction from wrapping around.
        if (name.size() >= extension.size() &&
            name.compare(name.size() - extension.size(), extension.size(), extension) == 0) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> ListFilesRecursive(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return files;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file())
            files.push_back(fs::relative(it->path(), folder).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return content.str();
}

bool WriteFileIfChanged(const fs::path& path, const std::string& content,
                        Diagnostics& diagnostics) {
    // A missing or unreadable target gives nullopt and falls through to the write.
    if (const auto existing = ReadFile(path); existing && *existing == content) return true;
    std::error_code ec;
    // A failure is not tested here; the stream below then cannot open and reports it.
    fs::create_directories(path.parent_path(), ec);
    // Written beside the target and renamed over it, so a reader never sees half a file.
    const fs::path temp = path.string() + ".tmp";
    {
        // The enclosing block closes the stream, and so flushes its buffer, before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out) {
            diagnostics.Error(path.string(), "cannot be written");
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        diagnostics.Error(path.string(), "cannot be written: " + ec.message());
        return false;
    }
    return true;
}

}  // namespace contentpack
