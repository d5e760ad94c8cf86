/*
 * Filters a message by level, echoes it to stderr and passes it to the sinks, using one state for
 * the whole process. Write holds the recursive mutex while the sinks run, so threads deliver their
 * messages one at a time and a sink may call back into the log on its own thread. LogCapture is
 * itself a sink: it registers on construction, stores lines under its own mutex and unregisters on
 * destruction.
 */
#include "engine/Log.h"

#include <atomic>
#include <cstdio>

namespace engine {
namespace {

struct SinkEntry {
    int id;
    Log::Sink sink;
};

struct LogState {
    std::recursive_mutex mutex;
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    std::atomic<LogLevel> minLevel{LogLevel::Debug};
    std::atomic<bool> console{true};
    // A sink that logs must not loop back into the sinks.
    int depth = 0;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "Debug";
        case LogLevel::Info: return "Info";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
        case LogLevel::Fatal: return "Fatal";
    }
    return "Unknown";
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Ids only grow, so the id of a removed sink is not handed out again.
    const int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::ResetSinks() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.clear();
}

void Log::SetMinLevel(LogLevel level) { State().minLevel = level; }
LogLevel Log::MinLevel() { return State().minLevel; }
void Log::SetConsoleEnabled(bool enabled) { State().console = enabled; }

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    if (level < s.minLevel.load()) return;
    std::lock_guard lock(s.mutex);
    if (s.console) {
        std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(message.size()),
                     message.data());
    }
    // A message logged by a running sink has been echoed above and stops here.
    if (s.depth > 0) return;
    ++s.depth;
    // Copy so that a sink may add or remove sinks while it runs.
    const auto sinks = s.sinks;
    for (const auto& entry : sinks) entry.sink(level, message);
    --s.depth;
}

LogCapture::LogCapture(LogLevel minLevel) : m_MinLevel(minLevel) {
    m_SinkId = Log::AddSink([this](LogLevel level, std::string_view text) {
        // This level applies on top of the log's own: a capture at Debug still misses Debug lines
        // while the log's minimum is Info.
        if (level < m_MinLevel) return;
        std::lock_guard lock(m_Mutex);
        m_Lines.push_back({level, std::string(text)});
    });
}

// RemoveSink waits for a Write running on another thread, so that thread cannot reach the
// callback's `this` once the members are gone.
LogCapture::~LogCapture() { Log::RemoveSink(m_SinkId); }

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(m_Mutex);
    return m_Lines;
}

bool LogCapture::Contains(std::string_view needle) const {
    std::lock_guard lock(m_Mutex);
    for (const auto& line : m_Lines) {
        if (line.text.find(needle) != std::string::npos) return true;
    }
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(m_Mutex);
    m_Lines.clear();
}

}  // namespace engine
