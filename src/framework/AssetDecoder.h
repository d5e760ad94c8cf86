#pragma once
// How a file becomes an Asset: the decode step runs on a loader thread (read the file,
// parse it, decode pixels), the finish step on the main thread (anything that needs the
// renderer or the audio device). Either step may fail with a message.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "framework/Asset.h"

namespace framework {

struct AssetDecodeResult {
    std::string error;  // set when the decode failed
    // Main-thread step; sets `error` and returns nullptr when it fails.
    std::function<std::shared_ptr<Asset>(std::string& error)> finish;

    static AssetDecodeResult Failed(std::string message) { return {std::move(message), {}}; }
    // A result that needs nothing of the main thread.
    static AssetDecodeResult Ready(std::shared_ptr<Asset> asset) {
        return {{}, [a = std::move(asset)](std::string&) { return a; }};
    }
};

using AssetDecoder = std::function<AssetDecodeResult(const std::string& assetName,
                                                     const std::filesystem::path& file)>;

// Reads a whole file; false (with `error`) when it cannot be read.
bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes, std::string& error);

}  // namespace framework
