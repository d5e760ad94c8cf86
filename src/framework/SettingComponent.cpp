/*
 * Keeps named settings in memory as one ordered JSON object and moves them to and from a
 * checksummed file. Setters funnel through Put or the deferred calls, which mark the store dirty;
 * getters go through Find, which first turns a deferred value into plain text. Both save paths
 * build their bytes with SerializeInto and end in WriteLocked: Save on the calling thread,
 * SaveInBackground by handing a snapshot to WriterLoop. The values themselves have no lock and
 * belong to the owning thread; the queue, the files and the failure reason each have their own
 * mutex. A storage path must be set before loading or saving.
 */
#include "framework/SettingComponent.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

namespace framework {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Written into each file and compared by TryLoadFile, so changing it makes existing files count as
// foreign.
constexpr const char* kFormat = "pictavo-settings";
// Files with a higher number are refused on load, lower ones are accepted.
constexpr int kVersion = 1;

// Decodes each sequence to its code point, because the byte pattern alone does not rule out
// overlong forms, surrogates or values past U+10FFFF. Empty text is valid.
bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra = 0;
        std::uint32_t code = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte sits at i + extra, so that index must exist. A three-byte
        // lead at index 0 of a two-byte text gives 0 + 2 >= 2 and is refused before any read past
        // the end.
        if (i + extra >= text.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong means a shorter form exists: C0 80 decodes to 0 with one extra byte, below
        // 0x80, and is refused. ED A0 80 decodes to 0xD800 and falls to the surrogate test below.
        const bool overlong = (extra == 1 && code < 0x80) || (extra == 2 && code < 0x800) ||
                              (extra == 3 && code < 0x10000);
        if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// The JSON escape of each byte: 0 none, a letter for the two-character forms, 'u' for
// \u00XX.
constexpr std::array<char, 256> MakeEscapeTable() {
    std::array<char, 256> table{};
    // This fill comes first so that the short forms below overwrite it: '\n' is 0x0A and ends as
    // 'n', not 'u'. Bytes from 0x80 up stay 0, so UTF-8 sequences are copied unchanged.
    for (int c = 0; c < 0x20; ++c) table[c] = 'u';
    table['"'] = '"';
    table['\\'] = '\\';
    table['\n'] = 'n';
    table['\r'] = 'r';
    table['\t'] = 't';
    table['\b'] = 'b';
    table['\f'] = 'f';
    return table;
}
constexpr auto kEscape = MakeEscapeTable();

// Escapes in two passes (measure, then fill one buffer): a large record such as the
// player record is saved often and is mostly plain text.
void AppendJsonString(std::string& out, std::string_view text) {
    // The fast path copies high bytes as they are, so broken UTF-8 would make the whole file
    // invalid. The library's dump puts the replacement character in place of the bad bytes.
    if (!IsValidUtf8(text)) {
        out +=
            Json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    std::size_t length = text.size() + 2;
    for (unsigned char c : text) {
        const char e = kEscape[c];
        if (e != 0) length += e == 'u' ? 5 : 1;
    }
    const std::size_t start = out.size();
    out.resize(start + length);
    char* p = out.data() + start;
    *p++ = '"';
    static constexpr char kHex[] = "0123456789abcdef";
    for (unsigned char c : text) {
        const char e = kEscape[c];
        if (e == 0) {
            *p++ = static_cast<char>(c);
        } else if (e == 'u') {
            *p++ = '\\';
            *p++ = 'u';
            *p++ = '0';
            *p++ = '0';
            *p++ = kHex[c >> 4];
            *p++ = kHex[c & 15];
        } else {
            *p++ = '\\';
            *p++ = e;
        }
    }
    *p = '"';
}

using DeferredList = std::vector<std::pair<std::string, SettingComponent::DeferredStringPtr>>;

// A linear search returning a borrowed pointer, valid while the list keeps the entry; nullptr
// means the name holds a plain value.
const SettingComponent::DeferredString* FindIn(const DeferredList& deferred,
                                               std::string_view name) {
    for (const auto& [key, source] : deferred) {
        if (key == name) return source.get();
    }
    return nullptr;
}

// Writes the members in their stored order. A deferred source wins over the value of the same
// name, which is just an empty placeholder for it.
void AppendValues(std::string& out, const Json& values, const DeferredList& deferred) {
    // A guess to save reallocations, not a bound: escapes and deferred texts can exceed it, and
    // the string then simply grows.
    std::size_t estimate = out.size() + 2;
    for (const auto& item : values.items()) {
        estimate += item.key().size() + 8;
        if (item.value().is_string())
            estimate += item.value().get_ref<const std::string&>().size() + 16;
    }
    out.reserve(estimate);
    out.push_back('{');
    bool first = true;
    for (const auto& item : values.items()) {
        if (!first) out.push_back(',');
        first = false;
        AppendJsonString(out, item.key());
        out.push_back(':');
        if (const auto* source = deferred.empty() ? nullptr : FindIn(deferred, item.key())) {
            source->AppendJsonStringTo(out);
        } else if (item.value().is_string()) {
            AppendJsonString(out, item.value().get_ref<const std::string&>());
        } else {
            out += item.value().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
    }
    out.push_back('}');
}

// Zero-padded to eight lowercase digits, so the result fits the gap SerializeInto leaves and
// compares as text on load. The bytes "123456789" give "cbf43926".
std::string Crc32Hex(std::string_view text) {
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(crc & 0xFFFFFFFFul));
    return hex;
}

// Appends to the file name itself rather than adding a path element: "settings.json" with ".bak"
// gives "settings.json.bak" in the same folder, where a rename stays within one file system.
fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path out = file;
    out += suffix;
    return out;
}

// UTC with one-second resolution, so two calls can give the same text; KeepAside adds a counter
// for that case.
std::string TimeStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Must be used before another system call changes errno, which is why the callers build their
// reason before closing the descriptor.
std::string ErrnoText() {
    return std::strerror(errno);
}

// Writes all bytes and flushes them to the device.
bool WriteAndSync(const fs::path& file, const std::string& bytes, std::string& reason) {
    // Truncates what an interrupted save may have left under this name. Only the owner may read or
    // write the new file.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        reason = "can not create '" + file.string() + "': " + ErrnoText();
        return false;
    }
    std::size_t written = 0;
    // write may take fewer bytes than offered, so the loop continues from what was accepted. A
    // signal before any byte was taken is retried; zero progress counts as a failure, so the loop
    // can not spin for ever.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            reason = "can not write '" + file.string() + "': " + ErrnoText();
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // Must succeed before the caller renames the file into place, or the new name could point at
    // data the device does not hold yet.
    if (::fsync(fd) != 0) {
        reason = "can not flush '" + file.string() + "': " + ErrnoText();
        ::close(fd);
        return false;
    }
    // Some file systems report a delayed write error only at close, so its result decides success
    // too.
    if (::close(fd) != 0) {
        reason = "can not close '" + file.string() + "': " + ErrnoText();
        return false;
    }
    return true;
}

// Makes the renames in the folder durable too.
void SyncFolder(const fs::path& folder) {
    // A bare file name has an empty parent path, which stands for the current folder. Failures are
    // ignored: the renamed file is already in place.
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// Makes the plain text first and escapes it in a second pass, so it holds both forms in memory for
// a moment.
void SettingComponent::DeferredString::AppendJsonStringTo(std::string& out) const {
    std::string text;
    AppendTo(text);
    AppendJsonString(out, text);
}

// The path must be set before Load reads it. A failed load is logged and leaves an empty, usable
// store.
SettingComponent::SettingComponent(fs::path folder, std::string fileName) {
    SetStoragePath(std::move(folder), std::move(fileName));
    Load();
}

// The thread uses this object's members, so it has to end before they are destroyed. Changes that
// were never queued are not written here; Shutdown does that.
SettingComponent::~SettingComponent() {
    StopWriter();
}

// Does nothing when no writer was started. Clearing the flag after the join lets a later
// SaveInBackground start a new thread.
void SettingComponent::StopWriter() {
    if (!m_Writer.joinable()) return;
    {
        // Set under the mutex so the change can not slip in between the writer's test of its
        // condition and its going to sleep, which would lose the wake-up.
        std::lock_guard lock(m_QueueMutex);
        m_StopWriter = true;
    }
    m_WriteSignal.notify_all();
    m_Writer.join();  // the writer finishes what is queued first
    m_StopWriter = false;
}

void SettingComponent::WriterLoop() {
    std::unique_lock queue(m_QueueMutex);
    while (true) {
        m_WriteSignal.wait(queue, [this] { return m_HasPending || m_StopWriter; });
        // Waking without pending values means a stop was asked for. Testing the pending flag
        // rather than the stop flag is what gets queued values written before the thread ends.
        if (!m_HasPending) return;
        Json values = std::move(m_PendingValues);
        DeferredList deferred = std::move(m_PendingDeferred);
        m_PendingValues = Json();
        m_PendingDeferred.clear();
        m_HasPending = false;
        // Raised under the same lock that clears m_HasPending, so a waiter never sees both flags
        // false while a snapshot is still unwritten.
        m_Writing = true;
        // The queue is free while the text is made and the disk works: a frame that saves
        // again only swaps the pending values, it never waits for this write.
        queue.unlock();
        SerializeInto(m_WriteBuffer, values, deferred);
        bool written = false;
        {
            // Taken after the queue was released, so this thread never holds both mutexes at once.
            std::lock_guard file(m_FileMutex);
            written = WriteLocked(m_WriteBuffer, false);
            if (written) m_FileGood = true;
        }
        // The snapshots go here, off the frame's thread.
        values = Json();
        deferred.clear();
        queue.lock();
        // Set before m_Writing drops, so whoever waits for the write finds its result in place. A
        // write that works also clears an earlier failure.
        m_BackgroundFailed = !written;
        m_Writing = false;
        m_WriteDone.notify_all();
    }
}

// True means the values are queued or already stored, not that they reached the disk; a later
// failure shows up through Dirty and the failure handler.
bool SettingComponent::SaveInBackground() {
    if (m_File.empty()) {
        engine::Log::Error("Can not save settings: the store has no file path.");
        return false;
    }
    if (!Dirty()) {
        std::lock_guard queue(m_QueueMutex);
        // Queued or being written: the file will hold these values.
        if (m_HasPending || m_Writing) return true;
        std::error_code ec;
        // A clean store still writes when its file has gone missing or was not known to be good.
        if (m_FileGood && fs::exists(m_File, ec)) return true;
    }
    // The frame pays for a copy of the values (a deferred one is shared, not copied); the
    // text is made on the writer thread.
    Json snapshot = m_Values;
    DeferredList deferred = m_Deferred;
    {
        std::lock_guard queue(m_QueueMutex);
        // Newer values replace ones not yet taken: the file never goes back to older ones.
        // What they replace is freed after the lock, still on this thread but never while
        // the writer waits for the queue.
        std::swap(m_PendingValues, snapshot);
        std::swap(m_PendingDeferred, deferred);
        m_HasPending = true;
    }
    // Cleared when the values are queued, so changes made during the write count as new. If the
    // write fails, m_BackgroundFailed makes Dirty true again.
    m_Dirty = false;
    // Started on the first background save. The pending flag is already set, so the new thread
    // finds its work even if the signal below comes before it waits.
    if (!m_Writer.joinable()) m_Writer = std::thread([this] { WriterLoop(); });
    m_WriteSignal.notify_one();
    return true;
}

// Returns at once when no writer ever ran. It reports nothing about success; Dirty and SaveFailing
// tell that.
void SettingComponent::WaitForBackgroundSave() {
    std::unique_lock queue(m_QueueMutex);
    m_WriteDone.wait(queue, [this] { return !m_HasPending && !m_Writing; });
}

// False as well for values that are queued but not yet taken by the writer.
bool SettingComponent::BackgroundWriteUnderWay() {
    std::lock_guard queue(m_QueueMutex);
    return m_Writing;
}

// Two flags because two threads report: m_Dirty belongs to the owning thread, the atomic one is
// set by the writer.
bool SettingComponent::Dirty() const {
    return m_Dirty || m_BackgroundFailed.load();
}

void SettingComponent::SetStoragePath(fs::path folder, std::string fileName) {
    // The writer reads m_File without a lock on it, so the path may change only while no write is
    // queued or running.
    WaitForBackgroundSave();
    std::error_code ec;
    if (!folder.empty()) fs::create_directories(folder, ec);
    m_File = folder / fileName;
    // Nothing is known about a file at the new path, so it must not replace a backup until it was
    // loaded or written here.
    m_FileGood = false;
    if (ec) {
        // No save can work in it: this starts the run of failures, reported once.
        std::lock_guard lock(m_FailMutex);
        m_FailReason = "can not create the folder '" + folder.string() + "': " + ec.message();
        engine::Log::Error("Can not save settings: " + m_FailReason + ".");
        // With the run already marked as failing, WriteLocked counts the failed saves that follow
        // without logging or reporting them again.
        m_Failing = true;
        m_NoticePending = true;
    }
}

// Values already queued do not count as dirty; StopWriter lets the writer finish those before the
// memory is cleared.
void SettingComponent::Shutdown() {
    if (Dirty() && !m_File.empty()) Save();
    StopWriter();
    m_Values = Json::object();
    m_Deferred.clear();
    m_Dirty = false;
}

// Makes the deferred texts into the output only; the store keeps them deferred.
std::string SettingComponent::Serialize() const {
    std::string out;
    SerializeInto(out, m_Values, m_Deferred);
    return out;
}

std::string SettingComponent::SerializeValues(const Json& all) {
    std::string out;
    SerializeInto(out, all, {});
    return out;
}

// The header is followed by the values as the last member, and TryLoadFile relies on that: it
// takes the first "values": in the text and the last brace. For an empty store the digits start at
// offset 50 and the values at 69, so the checksum covers the two bytes "{}".
void SettingComponent::SerializeInto(std::string& out, const Json& values,
                                     const DeferredList& deferred) {
    // One buffer: the checksum's eight digits are filled in once the values behind them
    // are written.
    out.clear();
    out += "{\"format\":\"";
    out += kFormat;
    out += "\",\"version\":";
    out += std::to_string(kVersion);
    out += ",\"crc32\":\"";
    const std::size_t crcAt = out.size();
    out += "00000000\",\"values\":";
    const std::size_t valuesAt = out.size();
    AppendValues(out, values, deferred);  // last, so a torn file always misses its brace
    const std::string crc =
        Crc32Hex(std::string_view(out).substr(valuesAt, out.size() - valuesAt));
    // Eight digits replace eight zeros, so nothing behind them moves.
    out.replace(crcAt, crc.size(), crc);
    out += "}\n";
}

// Fills `values` only on success. On failure `reason` is a phrase that Load places after the
// file's name, as in "is empty".
bool SettingComponent::TryLoadFile(const fs::path& file, Json& values, std::string& reason) const {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        reason = "can not be opened";
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    if (text.empty()) {
        reason = "is empty";
        return false;
    }
    Json doc;
    std::string parseError;
    // The reader's message gives the position only, never the file's text.
    if (!engine::JsonRead::Parse(text, doc, parseError)) {
        reason = "is not valid JSON (" + parseError + ")";
        return false;
    }
    const auto format = doc.is_object() ? doc.find("format") : doc.end();
    if (!doc.is_object() || format == doc.end() || *format != kFormat) {
        reason = "is not a settings file";
        return false;
    }
    const auto version = doc.find("version");
    int versionNumber = 0;
    std::string ignored;
    // The number must be an integer that fits an int; Number's own message is dropped because one
    // reason covers each of these cases.
    if (version == doc.end() || !version->is_number_integer() ||
        !engine::JsonRead::Number(*version, versionNumber, ignored) || versionNumber > kVersion) {
        reason = "has an unknown version";
        return false;
    }
    const auto stored = doc.find("values");
    if (stored == doc.end() || !stored->is_object()) {
        reason = "has no values";
        return false;
    }
    const auto crc = doc.find("crc32");
    // A file without a checksum is accepted unchecked; one that has it must match.
    if (crc != doc.end()) {
        // The checksum covers the values exactly as written: from after "values": to the
        // closing brace of the document.
        const std::size_t start = text.find("\"values\":");
        const std::size_t end = text.find_last_of('}');
        // The marker is 9 characters long. For the empty store it starts at 60 and the last brace
        // is at 71, so the slice starts at 69 and has 71 - 60 - 9 = 2 bytes. The test keeps the
        // unsigned subtraction from wrapping.
        const bool sliceOk =
            start != std::string::npos && end != std::string::npos && start + 9 <= end;
        const std::string_view slice =
            sliceOk ? std::string_view(text).substr(start + 9, end - start - 9)
                    : std::string_view();
        if (!crc->is_string() || !sliceOk || crc->get<std::string>() != Crc32Hex(slice)) {
            reason = "fails its checksum";
            return false;
        }
    }
    values = std::move(*stored);
    return true;
}

// Moves the file away under a new name, so the next save can not overwrite it and its content can
// still be examined.
void SettingComponent::KeepAside(const fs::path& file) const {
    const std::string base = ".corrupt-" + TimeStamp();
    fs::path aside = WithSuffix(file, base);
    std::error_code ec;
    // Files set aside within the same second get "-1", "-2" and so on, since a rename would
    // silently replace an existing one.
    for (int n = 1; fs::exists(aside, ec); ++n)
        aside = WithSuffix(file, base + "-" + std::to_string(n));
    fs::rename(file, aside, ec);
    if (ec) {
        engine::Log::Error("Can not keep settings file '" + file.string() +
                           "' aside: " + ec.message());
        return;
    }
    engine::Log::Error("Settings file '" + file.string() + "' was kept aside as '" +
                       aside.string() + "'.");
}

// Tries the main file, then the backup. The values are parsed into a local first, so memory
// changes only once a copy has proved good.
bool SettingComponent::Load() {
    WaitForBackgroundSave();
    if (m_File.empty()) {
        engine::Log::Error("Settings store has no file path.");
        return false;
    }
    const fs::path backup = WithSuffix(m_File, ".bak");
    std::error_code ec;
    Json values;
    std::string reason;
    if (fs::exists(m_File, ec)) {
        if (TryLoadFile(m_File, values, reason)) {
            m_Values = std::move(values);
            m_Deferred.clear();
            m_Dirty = false;
            m_FileGood = true;
            return true;
        }
        engine::Log::Error("Settings file '" + m_File.string() + "' " + reason + ".");
        KeepAside(m_File);
    } else if (!fs::exists(backup, ec)) {
        engine::Log::Info("No settings file at '" + m_File.string() +
                          "': first run, empty settings.");
        m_Values = Json::object();
        m_Deferred.clear();
        m_Dirty = false;
        m_FileGood = false;
        return true;
    }
    // Keeps the next save from copying a main file that was bad or missing over the good backup.
    m_FileGood = false;
    if (!fs::exists(backup, ec)) {
        engine::Log::Error("No good copy of the settings exists; keeping the values in memory.");
        return false;
    }
    if (!TryLoadFile(backup, values, reason)) {
        engine::Log::Error("Settings backup '" + backup.string() + "' " + reason +
                           "; keeping the values in memory.");
        return false;
    }
    engine::Log::Warning("Loaded the last good settings copy '" + backup.string() + "'.");
    m_Values = std::move(values);
    m_Deferred.clear();
    // Written back on the next Save so the main file exists again.
    m_Dirty = true;
    return true;
}

// The caller must hold m_FileMutex. This can run on the writer thread, so it raises a notice for
// the handler instead of calling it.
bool SettingComponent::WriteLocked(const std::string& bytes, bool syncFolder) {
    std::string reason;
    if (WriteAtomically(bytes, syncFolder, reason)) {
        // exchange returns the old state, so the recovery is logged once. Three failed writes and
        // then a good one give one error line and one line saying 3 saves had failed.
        if (m_Failing.exchange(false)) {
            engine::Log::Info("Settings are saved again (" + std::to_string(m_FailedWrites) +
                              " saves had failed).");
        }
        m_FailedWrites = 0;
        return true;
    }
    ++m_FailedWrites;
    if (!m_Failing.exchange(true)) {
        // Every later save fails the same way; one line says it.
        engine::Log::Error("Can not save settings: " + reason + ".");
        std::lock_guard lock(m_FailMutex);
        m_FailReason = reason;
        m_NoticePending = true;
    }
    return false;
}

// Delivers a waiting notice at once, such as one from a constructor that could not create the
// folder before a handler was set.
void SettingComponent::SetSaveFailureHandler(SaveFailureHandler handler) {
    m_OnSaveFailure = std::move(handler);
    DeliverFailureNotice();
}

void SettingComponent::Update(const engine::FrameTime& frame) {
    (void)frame;
    // A cheap test for each frame. Relaxed order is enough because DeliverFailureNotice tests
    // again and reads the reason under the mutex.
    if (m_NoticePending.load(std::memory_order_relaxed)) DeliverFailureNotice();
}

void SettingComponent::DeliverFailureNotice() {
    // Without a handler the notice stays pending until one is installed.
    if (!m_OnSaveFailure || !m_NoticePending.load()) return;
    std::string reason;
    {
        std::lock_guard lock(m_FailMutex);
        // Taking the flag and the reason under one lock delivers each notice once. The handler
        // runs after the lock is released, so it may call back into the store.
        if (!m_NoticePending.exchange(false)) return;
        reason = m_FailReason;
    }
    // A copy: the handler may replace itself.
    const SaveFailureHandler handler = m_OnSaveFailure;
    handler(reason);
}

// Writes the temporary file, refreshes the backup, then renames. The helper names are fixed, so
// two calls must not overlap; m_FileMutex sees to that.
bool SettingComponent::WriteAtomically(const std::string& bytes, bool syncFolder,
                                       std::string& reason) {
    const fs::path temp = WithSuffix(m_File, ".tmp");
    const fs::path backup = WithSuffix(m_File, ".bak");
    if (!WriteAndSync(temp, bytes, reason)) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    }
    std::error_code ec;
    if (m_FileGood && fs::exists(m_File, ec)) {
        // A hard link keeps the main file in place while the backup is replaced in one step.
        const fs::path staging = WithSuffix(m_File, ".bak.tmp");
        // Creating a hard link fails when the name exists, so a leftover from an interrupted save
        // goes first. File systems without hard links get a real copy instead.
        fs::remove(staging, ec);
        fs::create_hard_link(m_File, staging, ec);
        if (ec) {
            ec.clear();
            fs::copy_file(m_File, staging, fs::copy_options::overwrite_existing, ec);
        }
        // The backup may now share its data with the main file. That works because the main file
        // is replaced by a rename; writing into it in place would change the backup too.
        if (!ec) fs::rename(staging, backup, ec);
        // A failed backup does not stop the save: the new values matter more.
        if (ec) engine::Log::Warning("Can not keep a backup of the settings: " + ec.message());
        ec.clear();
    }
    fs::rename(temp, m_File, ec);
    if (ec) {
        reason = "can not replace '" + m_File.string() + "': " + ec.message();
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    }
    // The new file is complete on the device before its name points at it, so a crash or a
    // power loss leaves the old file or the new one, never a torn one. Flushing the folder
    // too makes the rename itself survive a power loss at once; background saves leave
    // that to the next synchronous save (going to the background, quitting) or the file
    // system's own commit, a second device flush per save being the dearest part of it.
    if (syncFolder) SyncFolder(m_File.parent_path());
    return true;
}

// Unlike SaveInBackground, this returns after the bytes and the folder entry have been flushed.
// Pending background values are written first, so they can not land on top of these.
bool SettingComponent::Save() {
    if (m_File.empty()) {
        engine::Log::Error("Can not save settings: the store has no file path.");
        return false;
    }
    std::string bytes;
    const bool dirty = Dirty();
    // The text is made before waiting, while the writer may still be busy, so the two jobs
    // overlap.
    if (dirty) bytes = Serialize();
    // A background write under way goes first; the files have one writer at a time.
    WaitForBackgroundSave();
    std::unique_lock file(m_FileMutex);
    std::error_code ec;
    if (!dirty && m_FileGood && fs::exists(m_File, ec)) return true;
    // Reached by a clean store whose file is missing or not known to be good: it is written anew.
    if (!dirty) bytes = Serialize();
    if (!WriteLocked(bytes, true)) {
        // The handler may save again, and this mutex can not be locked twice by one thread.
        file.unlock();
        DeliverFailureNotice();
        return false;
    }
    m_Dirty = false;
    // The file now holds the current values, so an earlier failed background write needs no retry.
    m_BackgroundFailed = false;
    m_FileGood = true;
    return true;
}

// Names come in insertion order. Deferred values are included through their placeholders, as they
// are in HasSetting and Count.
std::vector<std::string> SettingComponent::GetAllSettingNames() const {
    std::vector<std::string> names;
    names.reserve(m_Values.size());
    for (const auto& item : m_Values.items()) names.push_back(item.key());
    return names;
}

bool SettingComponent::HasSetting(std::string_view name) const {
    return m_Values.find(name) != m_Values.end();
}

// The value and its deferred source must go together: Materialise expects a placeholder for each
// deferred entry. Removing an unknown name leaves the store clean.
bool SettingComponent::RemoveSetting(std::string_view name) {
    auto it = m_Values.find(name);
    if (it == m_Values.end()) return false;
    m_Values.erase(it);
    if (const auto deferred = FindDeferred(name); deferred != m_Deferred.end())
        m_Deferred.erase(deferred);
    m_Dirty = true;
    return true;
}

// An already empty store stays clean, so no write follows.
void SettingComponent::RemoveAllSettings() {
    if (m_Values.empty()) return;
    m_Values = Json::object();
    m_Deferred.clear();
    m_Dirty = true;
}

SettingComponent::DeferredList::iterator SettingComponent::FindDeferred(std::string_view name) {
    return std::find_if(m_Deferred.begin(), m_Deferred.end(),
                        [name](const auto& entry) { return entry.first == name; });
}

// Does nothing for a name that is not deferred. It changes m_Values and m_Deferred without a lock,
// so even a read must stay on the owning thread.
void SettingComponent::Materialise(std::string_view name) const {
    // Const for the readers: the value is the same, only its form changes.
    const auto it = std::find_if(m_Deferred.begin(), m_Deferred.end(),
                                 [name](const auto& entry) { return entry.first == name; });
    if (it == m_Deferred.end()) return;
    std::string text;
    it->second->AppendTo(text);
    // The same value in another form: the store stays as clean or dirty as it was.
    *m_Values.find(name) = std::move(text);
    m_Deferred.erase(it);
}

// A null source is refused and the old value stays.
void SettingComponent::SetDeferredString(std::string_view name, DeferredStringPtr source) {
    if (!source) {
        engine::Log::Warning("Setting '" + std::string(name) + "' has no text source; not stored.");
        return;
    }
    if (const auto it = FindDeferred(name); it != m_Deferred.end()) {
        // The newer source is kept even when the text is the same. SameAs answers false by
        // default, so a source that does not override it marks the store dirty each time.
        const bool same = source->SameAs(*it->second);
        it->second = std::move(source);
        if (!same) m_Dirty = true;
        return;
    }
    // The placeholder keeps the value's place among the others; its text is the source's.
    auto it = m_Values.find(name);
    if (it != m_Values.end()) {
        *it = std::string();
    } else {
        m_Values[std::string(name)] = std::string();
    }
    // Replacing a plain string counts as a change without comparing the texts; AdoptDeferredString
    // is the way to avoid that when they are known to match.
    m_Deferred.emplace_back(std::string(name), std::move(source));
    m_Dirty = true;
}

// Ignored without a log when the source is null, the name is missing or its value is not a string.
void SettingComponent::AdoptDeferredString(std::string_view name, DeferredStringPtr source) {
    const auto it = m_Values.find(name);
    if (!source || it == m_Values.end() || !it->is_string()) return;
    if (const auto deferred = FindDeferred(name); deferred != m_Deferred.end()) {
        deferred->second = std::move(source);
        return;
    }
    *it = std::string();
    m_Deferred.emplace_back(std::string(name), std::move(source));
}

// The pointer leads into m_Values and holds until the store changes. nullptr covers both a missing
// name and a wrong type.
const Json* SettingComponent::Find(std::string_view name, const char* wanted) const {
    // Must come before the lookup, or the empty placeholder would be returned as the value.
    if (!m_Deferred.empty()) Materialise(name);
    auto it = m_Values.find(name);
    if (it == m_Values.end()) return nullptr;
    const Json& value = *it;
    const std::string_view type = wanted;
    // An integer such as 3 passes as "float", but 3.0 does not pass as "int".
    const bool matches =
        (type == "bool" && value.is_boolean()) || (type == "int" && value.is_number_integer()) ||
        (type == "float" && value.is_number()) || (type == "string" && value.is_string());
    if (matches) return &value;
    engine::Log::Warning("Setting '" + std::string(name) + "' is stored as " + value.type_name() +
                         ", not " + std::string(wanted) + "; using the default.");
    return nullptr;
}

// Every plain setter ends here. Storing an equal value leaves the store clean, so repeated sets
// cause no write.
void SettingComponent::Put(std::string_view name, Json value) {
    if (const auto deferred = FindDeferred(name); deferred != m_Deferred.end()) {
        // Told apart from the deferred text without making it: a change.
        m_Deferred.erase(deferred);
        *m_Values.find(name) = std::move(value);
        m_Dirty = true;
        return;
    }
    auto it = m_Values.find(name);
    if (it != m_Values.end()) {
        if (*it == value) return;
        *it = std::move(value);
    } else {
        m_Values[std::string(name)] = std::move(value);
    }
    m_Dirty = true;
}

bool SettingComponent::GetBool(std::string_view name, bool defaultValue) const {
    const Json* value = Find(name, "bool");
    return value ? value->get<bool>() : defaultValue;
}

void SettingComponent::SetBool(std::string_view name, bool value) {
    Put(name, Json(value));
}

int SettingComponent::GetInt(std::string_view name, int defaultValue) const {
    const Json* value = Find(name, "int");
    if (!value) return defaultValue;
    int out = 0;
    std::string why;
    // JSON integers can be wider than an int: 3000000000 from a file passes the type test but
    // exceeds 2147483647, so the default is returned.
    if (!engine::JsonRead::Number(*value, out, why)) {
        engine::Log::Warning("Setting '" + std::string(name) + "' is out of the int range (" + why +
                             "); using the default.");
        return defaultValue;
    }
    return out;
}

void SettingComponent::SetInt(std::string_view name, int value) {
    Put(name, Json(value));
}

float SettingComponent::GetFloat(std::string_view name, float defaultValue) const {
    const Json* value = Find(name, "float");
    if (!value) return defaultValue;
    float out = 0.0f;
    std::string why;
    // A JSON number is read as a double and may not fit a float, so the conversion is checked here
    // as well.
    if (!engine::JsonRead::Number(*value, out, why)) {
        engine::Log::Warning("Setting '" + std::string(name) + "' is out of the float range (" +
                             why + "); using the default.");
        return defaultValue;
    }
    return out;
}

// 0.1f is stored as 0.10000000149011612, the exact float in double form. A refused value leaves
// the earlier one in place.
void SettingComponent::SetFloat(std::string_view name, float value) {
    if (!std::isfinite(value)) {
        // JSON has no NaN or infinity; storing one would make the file unreadable.
        engine::Log::Warning("Setting '" + std::string(name) +
                             "' is not a finite float; not stored.");
        return;
    }
    // Stored as the double of the same value: the shortest text of that double reads back
    // to the identical float.
    Put(name, Json(static_cast<double>(value)));
}

// Returns a copy, so the result outlives later changes. Reading a deferred value makes its text
// once and keeps it as a plain string.
std::string SettingComponent::GetString(std::string_view name,
                                        std::string_view defaultValue) const {
    const Json* value = Find(name, "string");
    return value ? value->get<std::string>() : std::string(defaultValue);
}

// Bytes are kept in memory as given; invalid UTF-8 is replaced only in the file. Setting a name
// that is deferred drops its source and marks the store dirty even if the text is the same.
void SettingComponent::SetString(std::string_view name, std::string_view value) {
    Put(name, Json(std::string(value)));
}

}  // namespace framework
