/*
 * Writes a finished picture as a PNG by one of two routes. SaveImage picks the route: with a
 * native bridge it writes the PNG into the game's data folder and hands its path to the bridge,
 * otherwise it calls SaveToPictures, which finds the root with PicturesDir. On both routes
 * IsSafeName passes the album and file names before a path is built from them. SaveToPictures
 * gives its reason for a failure through `error`, and SaveImage turns that into a log line and
 * false.
 */
#include "game/resources/GallerySaver.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "engine/Log.h"
#include "engine/PixelBuffer.h"
#include "game/app/GameEntry.h"
#include "game/app/GameOptions.h"
#include "game/platform/PlatformComponentBase.h"
#include "game/platform/PlatformInterface.h"

namespace game {

namespace {

// An unset variable and one set to nothing both come back as an empty string, so callers need a
// single test. The null check matters because a std::string must not be built from a null pointer.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file: a quoted path that may start
// with $HOME.
std::string ReadUserDirs(const std::filesystem::path& file, const std::string& home) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        const auto start = line.find_first_not_of(" \t");
        // The key has to be the first thing after the indentation, so a line commented out with #
        // is passed over.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        // The size test keeps a lone quote character from counting as both the opening and the
        // closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // Drops the five characters of $HOME: with home "/home/u", "$HOME/Photos" becomes
        // "/home/u/Photos".
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        // Only an absolute folder is taken; a relative one would depend on where we run.
        if (!value.empty() && value.front() == '/') return value;
    }
    // Also reached when the file can't be opened, since the first getline then fails. The caller
    // falls back to the Pictures folder under home.
    return {};
}

}  // namespace

std::filesystem::path GallerySaver::PicturesDir() {
    const std::string direct = Env("XDG_PICTURES_DIR");
    // A relative value is ignored here just as in the file, and the search goes on.
    if (!direct.empty() && direct.front() == '/') return direct;
    const std::string home = Env("HOME");
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (!config.empty()) {
        const std::string fromFile =
            ReadUserDirs(std::filesystem::path(config) / "user-dirs.dirs", home);
        if (!fromFile.empty()) return fromFile;
    }
    if (home.empty()) return {};
    return std::filesystem::path(home) / "Pictures";
}

bool GallerySaver::IsSafeName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        // The cast is needed where char is signed: bytes of UTF-8 letters would be negative, fall
        // below 0x20 and get every non-ASCII name refused.
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

std::filesystem::path GallerySaver::SaveToPictures(const engine::PixelBuffer& image,
                                                   const std::string& album,
                                                   const std::string& fileName,
                                                   std::string& error) {
    if (image.Empty()) {
        error = "the picture is empty";
        return {};
    }
    if (!IsSafeName(album) || !IsSafeName(fileName)) {
        error = "the name '" + album + "/" + fileName + "' is not a plain file name";
        return {};
    }
    const std::filesystem::path root = PicturesDir();
    if (root.empty()) {
        error = "there is no pictures folder (no HOME)";
        return {};
    }
    const std::filesystem::path folder = root / album;
    std::error_code ec;
    // An album folder that already exists is no error, so later saves pass through here too.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "can not create " + folder.string() + ": " + ec.message();
        return {};
    }
    const std::filesystem::path target = folder / (fileName + ".png");
    // The temporary file sits in the same folder as the target, so the rename needs no copy
    // between file systems. For "cat" it is ".cat.png.part", then "cat.png"; an earlier picture of
    // that name is replaced.
    const std::filesystem::path temporary = folder / ("." + fileName + ".png.part");
    if (!image.SavePng(temporary.string())) {
        // A failed write may leave part of a file behind. The outcome of this cleanup is not
        // looked at, as the save has failed either way.
        std::filesystem::remove(temporary, ec);
        error = "can not write " + target.string();
        return {};
    }
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        error = "can not move the picture into " + target.string();
        return {};
    }
    return target;
}

bool GallerySaver::SaveImage(const engine::PixelBuffer& image, const std::string& album,
                             const std::string& fileName) {
    PlatformInterface* bridge =
        GameEntry::HasPlatform() ? &GameEntry::Platform().Bridge() : nullptr;
    if (bridge != nullptr && bridge->IsNative()) {
        // The device's gallery takes a file: the PNG goes through the game's own folder.
        if (!IsSafeName(fileName) || !IsSafeName(album)) {
            engine::Log::Warning("Gallery: refused the picture name '" + fileName + "'.");
            return false;
        }
        const std::filesystem::path temporary = GameOptions::DefaultDataDir() / (fileName + ".png");
        if (!image.SavePng(temporary.string())) {
            engine::Log::Warning("Gallery: can not write " + temporary.string());
            return false;
        }
        // True after this call means that the PNG was written and handed over; what the bridge
        // does with it is not reported back here.
        bridge->SaveImageToGallery(temporary.string(), album, fileName + ".png");
        return true;
    }
    std::string error;
    const std::filesystem::path saved = SaveToPictures(image, album, fileName, error);
    if (saved.empty()) {
        engine::Log::Warning("Gallery: the picture was not saved: " + error);
        return false;
    }
    engine::Log::Info("Gallery: saved " + saved.string());
    return true;
}

}  // namespace game
