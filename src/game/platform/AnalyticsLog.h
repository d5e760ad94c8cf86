#pragma once
// The desktop's local analytics log: every analytics call the game makes to the native
// service is appended as one JSON line to a newline-delimited file (logs/analytics.ndjson
// in the user's data folder), so a developer reads exactly what a device would send. Closed
// until opened; writing to a closed log does nothing.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

class AnalyticsLog {
public:
    static AnalyticsLog& Shared();

    // Opens (creating the folder) the file for appending; false after a logged error.
    bool Open(const std::filesystem::path& file);
    void Close();
    bool IsOpen() const;
    const std::filesystem::path& File() const { return m_File; }

    // One line: {"time": ms since the epoch, "call": call, "name": name, "params": …}.
    // A parameter text that is JSON is written as that JSON, any other text as a string.
    void Write(const std::string& call, const std::string& name, const std::string& params);
    // One line with fields of its own after "time" and "call".
    void WriteFields(const std::string& call, const nlohmann::ordered_json& fields);

private:
    mutable std::mutex m_Mutex;
    std::ofstream m_Out;
    std::filesystem::path m_File;
};

}  // namespace game
