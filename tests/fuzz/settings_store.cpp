// The settings store file (settings.json): loaded from disk as a launch does, every value
// read back as each type, and serialized again as the next save would.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "framework/SettingComponent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    namespace fs = std::filesystem;
    static const fs::path folder =
        fs::temp_directory_path() / ("pictavo-fuzz-settings-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "settings.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        framework::SettingComponent store;
        store.SetStoragePath(folder);
        (void)store.Load();
        for (const auto& name : store.GetAllSettingNames()) {
            (void)store.GetBool(name);
            (void)store.GetInt(name);
            (void)store.GetFloat(name);
            (void)store.GetString(name);
        }
        const std::string bytes = store.Serialize();
        fuzz::Require(!bytes.empty(), "a store serializes");
        // Nothing is written: the store is not dirty after a load, and a save needs Save().
    }
    fs::remove_all(folder);
    return 0;
}
