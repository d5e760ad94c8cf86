/*
 * Takes each distinct asset of the sound rows through synthesis, encoding, a trial decode and the
 * write to disk, in that order. BuildAll stops at the first failure and leaves the files already
 * written in place.
 */
#include "uiart/SoundBuilder.h"

#include <cstdio>
#include <fstream>
#include <set>

#include "uiart/OggVorbis.h"
#include "uiart/SoundRecipes.h"

namespace uiart {

std::filesystem::path SoundBuilder::SoundPath(const std::filesystem::path& out,
                                              const std::string& name) {
    return out / "Assets/GameMain/QKResources/Sounds" / (name + ".ogg");
}

// An empty return value is the failure signal, and `error` is set on both paths that lead to it.
std::string SoundBuilder::Encode(const std::string& assetName, std::string& error) {
    const auto buffer = SoundRecipes::Make(assetName);
    if (!buffer) {
        error = "no sound is made for the asset '" + assetName + "'";
        return {};
    }
    // Music is long and plays under everything, so it is kept smaller; effects stay crisp.
    const float quality = SoundRecipes::IsMusic(assetName) ? 0.0f : 0.4f;
    std::string bytes = OggVorbis::Encode(*buffer, quality);
    if (bytes.empty()) error = "the encoder refused '" + assetName + "'";
    return bytes;
}

bool SoundBuilder::BuildAll(const std::vector<SoundTable::Row>& rows,
                            const std::filesystem::path& out, std::string& error) {
    std::set<std::string> done;
    for (const auto& row : rows) {
        if (!done.insert(row.assetName).second) continue;  // two rows may share one asset
        const std::string bytes = Encode(row.assetName, error);
        if (bytes.empty()) return false;
        // The check runs on the bytes in memory before the file is opened, so a stream that fails
        // it never replaces an existing file.
        std::string decodeError;
        if (!OggVorbis::Decode(bytes, decodeError)) {
            error = row.assetName + ": written file does not decode: " + decodeError;
            return false;
        }
        const auto path = SoundPath(out, row.assetName);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing first flushes the buffered bytes, so a full disk shows up in the test below.
        file.close();
        if (!file) {
            error = path.string() + ": cannot be written";
            return false;
        }
        std::printf("%-14s %7zu bytes\n", row.assetName.c_str(), bytes.size());
    }
    return true;
}

}  // namespace uiart
