#pragma once
// Taps the engine's log once per process: errors are forwarded to the platform component
// as crash records, and when the configuration asks for it every line is also written to a
// local log file in the "logs" folder of the game's own data folder (flushed line by line,
// so the file is complete when the process is killed).

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace game {

class QKLogHelper {
public:
    // Installs the sink (once; later calls only open the local file when now asked for).
    static void LogMessageReceived(const std::filesystem::path& dataFolder);
    // Opens "<dataFolder>/logs/Pictavo_Log_yyyy-MM-dd-HH-mm-ss.txt".
    static void InitFileStream(const std::filesystem::path& dataFolder);
    static const std::filesystem::path& LocalLogFile() { return s_LocalFile; }
    static bool Installed() { return s_SinkId != 0; }
    // Takes the sink out and closes the local file (the end of the process, or a test).
    static void Uninstall();

private:
    static void OnMessage(engine::LogLevel level, std::string_view message);
    static inline int s_SinkId = 0;
    static inline std::FILE* s_LocalWriter = nullptr;
    static inline std::filesystem::path s_LocalFile;
    static inline bool s_Forwarding = false;
};

}  // namespace game
