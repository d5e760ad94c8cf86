#pragma once
// The one log of the process: levelled messages handed to every registered sink. The
// framework and the game log through it; a sink may forward errors as crash records.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel : std::uint8_t { Debug = 0, Info = 1, Warning = 2, Error = 3, Fatal = 4 };

const char* ToString(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view message)>;

    // Registers a sink and returns its id; sinks run in registration order.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Drops every sink but the console one (tests use this between cases).
    static void ResetSinks();

    // Messages below this level are dropped before any sink sees them.
    static void SetMinLevel(LogLevel level);
    static LogLevel MinLevel();
    // Console echo (stderr) can be silenced by tests that expect errors.
    static void SetConsoleEnabled(bool enabled);

    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Fatal(std::string_view message) { Write(LogLevel::Fatal, message); }
};

// Collects log lines while alive; tests assert on what a piece of code logged.
class LogCapture {
public:
    explicit LogCapture(LogLevel minLevel = LogLevel::Debug);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> Lines() const;
    // True when some captured line contains `needle`.
    bool Contains(std::string_view needle) const;
    void Clear();

private:
    int m_SinkId = -1;
    LogLevel m_MinLevel;
    mutable std::mutex m_Mutex;
    std::vector<Line> m_Lines;
};

}  // namespace engine
