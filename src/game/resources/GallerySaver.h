#pragma once
// Stores a finished picture in the player's photo collection. On the desktop that is a PNG
// in an album folder inside the user's pictures folder (the XDG pictures directory, else
// ~/Pictures); on a device the native bridge hands the PNG to the platform's gallery. The
// album and file names are checked, so nothing is written outside the album folder.

#include <filesystem>
#include <string>

namespace engine {
struct PixelBuffer;
}

namespace game {

class GallerySaver {
public:
    // The pictures folder: $XDG_PICTURES_DIR, the XDG_PICTURES_DIR line of
    // $XDG_CONFIG_HOME/user-dirs.dirs (or ~/.config/user-dirs.dirs), else $HOME/Pictures.
    // Empty when there is no home folder to go by.
    static std::filesystem::path PicturesDir();
    // True for a name that stays a single file or folder name: not empty, no path separators,
    // not "." or "..", no control characters.
    static bool IsSafeName(const std::string& name);
    // Writes `image` as `fileName`.png into `album` of the pictures folder (through a
    // temporary file, so a half-written picture never appears). Returns the file written, or
    // empty with the reason in `error`.
    static std::filesystem::path SaveToPictures(const engine::PixelBuffer& image,
                                                const std::string& album,
                                                const std::string& fileName, std::string& error);
    // Saves through the platform: the native bridge on a device, the pictures folder on the
    // desktop. Problems are logged; false when nothing was saved.
    static bool SaveImage(const engine::PixelBuffer& image, const std::string& album,
                          const std::string& fileName);
};

}  // namespace game
