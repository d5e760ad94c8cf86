/*
 * Appends analytics calls as JSON lines to one shared file. Write wraps a name and parameter text
 * into fields and hands them to WriteFields, which stamps and writes the line. A mutex guards the
 * stream, so lines from different threads do not mix.
 */
#include "game/platform/AnalyticsLog.h"

#include <system_error>

#include "engine/JsonRead.h"
#include "engine/Log.h"
#include "game/util/QKTimeUtils.h"

namespace game {

AnalyticsLog& AnalyticsLog::Shared() {
    static AnalyticsLog log;
    return log;
}

bool AnalyticsLog::Open(const std::filesystem::path& file) {
    std::lock_guard lock(m_Mutex);
    if (m_Out.is_open()) m_Out.close();
    std::error_code ec;
    // The error code is only there to keep this from throwing; a folder that could not be made
    // shows up as a failed open below.
    std::filesystem::create_directories(file.parent_path(), ec);
    m_Out.open(file, std::ios::app | std::ios::binary);
    if (!m_Out.is_open()) {
        engine::Log::Error("Can not open the analytics log " + file.string());
        return false;
    }
    m_File = file;
    return true;
}

void AnalyticsLog::Close() {
    std::lock_guard lock(m_Mutex);
    if (m_Out.is_open()) m_Out.close();
}

bool AnalyticsLog::IsOpen() const {
    std::lock_guard lock(m_Mutex);
    return m_Out.is_open();
}

void AnalyticsLog::Write(const std::string& call, const std::string& name,
                         const std::string& params) {
    nlohmann::ordered_json fields;
    fields["name"] = name;
    nlohmann::ordered_json parsed;
    std::string refused;
    if (params.empty()) {
        fields["params"] = "";
    } else if (!engine::JsonRead::Parse(params, parsed, refused)) {
        fields["params"] = params;
    } else {
        fields["params"] = std::move(parsed);
    }
    // The lock is taken in WriteFields alone, because std::mutex is not recursive and locking here
    // too would deadlock.
    WriteFields(call, fields);
}

void AnalyticsLog::WriteFields(const std::string& call, const nlohmann::ordered_json& fields) {
    std::lock_guard lock(m_Mutex);
    if (!m_Out.is_open()) return;
    nlohmann::ordered_json line;
    line["time"] = QKTimeUtils::CurrentTimeMillis();
    line["call"] = call;
    for (const auto& [key, value] : fields.items()) line[key] = value;
    // Indent -1 keeps the object on one line, and the replace handler turns invalid UTF-8 into
    // U+FFFD where dump would otherwise throw.
    m_Out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    // One line per call reaches the disk at once: a crash loses no event before it.
    m_Out.flush();
}

}  // namespace game
