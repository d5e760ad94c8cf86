#include "framework/DownloadWorker.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

#include "framework/AtomicFile.h"
#include "framework/DownloadUri.h"
#include "framework/FileHash.h"

namespace framework {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The finishing thread takes every verified file waiting, up to this many: making them
// durable costs about the same for one file as for hundreds, so a batch grows by itself
// while the previous one is flushed (files keep arriving meanwhile).
constexpr std::size_t kSettleBatch = 512;

// Download threads, each with its own transfers. One thread runs out of time before the
// network or the disk does: creating, writing and closing hundreds of small files costs as
// much as receiving them, so two share the work of `maxParallel` transfers.
constexpr int kLanes = 2;

// How many of `maxParallel` transfers lane `index` runs: the first lanes take the remainder,
// so a limit of one keeps to one transfer at a time.
int LaneSlots(int maxParallel, int index) {
    return maxParallel / kLanes + (index < maxParallel % kLanes ? 1 : 0);
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::optional<std::int64_t> SizeOf(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    const auto size = fs::file_size(file, ec);
    if (ec) return std::nullopt;
    return static_cast<std::int64_t>(size);
}

// CRC-32 of the first `length` bytes of a file; nullopt when it is shorter or unreadable.
std::optional<std::uint32_t> CrcOfPrefix(const fs::path& file, std::int64_t length) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::array<std::uint8_t, 64 * 1024> buffer{};
    std::uint32_t crc = 0;
    std::int64_t left = length;
    while (left > 0) {
        const auto want = static_cast<std::size_t>(std::min<std::int64_t>(left, buffer.size()));
        const ssize_t n = ::read(fd, buffer.data(), want);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return std::nullopt;
        }
        crc = FileHash::Crc32(std::span(buffer.data(), static_cast<std::size_t>(n)), crc);
        left -= n;
    }
    ::close(fd);
    return crc;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const auto a = static_cast<unsigned char>(text[i]);
        const auto b = static_cast<unsigned char>(prefix[i]);
        if (std::tolower(a) != std::tolower(b)) return false;
    }
    return true;
}

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// "bytes first-last/total" → whether it is exactly [offset, length) of a file of `length`.
bool RangeMatches(const std::string& value, std::int64_t offset, std::int64_t length) {
    long long first = -1, last = -1, total = -1;
    if (std::sscanf(value.c_str(), "bytes %lld-%lld/%lld", &first, &last, &total) != 3) {
        return false;
    }
    return first == offset && last == length - 1 && total == length;
}

std::string Seconds(float s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(s));
    return text;
}

}  // namespace

struct DownloadWorker::Transfer {
    DownloadTask task;
    std::string uri;  // the address asked now (after redirects)
    fs::path temp;
    CURL* easy = nullptr;
    int fd = -1;
    bool http = false;
    std::int64_t offset = 0;   // bytes kept from an earlier attempt
    std::int64_t written = 0;  // bytes of the file so far, offset included
    std::int64_t published = -1;
    std::uint32_t crc = 0;
    long status = 0;
    bool checked = false;   // the answer's status and lengths were looked at
    bool redirect = false;  // this answer is a redirect: its body is not the file
    bool inPlace = false;   // a good copy already under the real name: only made durable
    int redirects = 0;
    bool failed = false;
    bool deleteTemp = false;  // the bytes so far are known bad: a resume would be wrong
    std::string error;
    std::string contentRange;
    std::string memory;
    Clock::time_point lastByte;
    Clock::time_point windowStart;
    std::int64_t windowBytes = 0;
    DownloadLimits limits;
    char curlError[CURL_ERROR_SIZE] = {};

    bool InMemory() const { return task.target.empty(); }

    bool Fail(std::string why, bool badBytes = false) {
        if (!failed) {
            failed = true;
            error = std::move(why);
        }
        deleteTemp = deleteTemp || badBytes;
        return false;
    }

    // Starts the file over: a server that ignores the range sends it all again.
    bool RestartFromZero() {
        offset = 0;
        written = 0;
        crc = 0;
        memory.clear();
        if (fd >= 0 && (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)) {
            return Fail("can not truncate '" + temp.string() + "': " + std::strerror(errno));
        }
        return true;
    }

    // The answer's status and declared length, before any of its bytes are kept.
    bool CheckAnswer() {
        checked = true;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        if (http) {
            if (status == 206) {
                if (offset == 0 || !RangeMatches(contentRange, offset, task.length)) {
                    return Fail("the server answered the range request with '" + contentRange +
                                    "' instead of bytes " + std::to_string(offset) + "-" +
                                    std::to_string(task.length - 1) + "/" +
                                    std::to_string(task.length),
                                true);
                }
            } else if (status == 200) {
                if (offset > 0 && !RestartFromZero()) return false;
            } else {
                return Fail("HTTP status " + std::to_string(status));
            }
        }
        curl_off_t declared = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
        if (declared >= 0 && offset + declared != task.length) {
            return Fail("the server declares " + std::to_string(offset + declared) +
                        " bytes, the version list " + std::to_string(task.length));
        }
        return true;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        const std::string_view line(data, n);
        t->lastByte = Clock::now();
        if (StartsWithNoCase(line, "HTTP/")) {
            t->contentRange.clear();
            t->redirect = false;
            t->checked = false;
        } else if (StartsWithNoCase(line, "content-range:")) {
            t->contentRange = Trim(line.substr(14));
        } else if (line == "\r\n" || line == "\n") {
            long status = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            if (status >= 100 && status < 200) return n;  // an interim answer; the real one follows
            if (status >= 300 && status < 400) {
                t->redirect = true;
                return n;
            }
            if (!t->CheckAnswer()) return 0;
        }
        return n;
    }

    static size_t OnWrite(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        t->lastByte = Clock::now();
        if (t->redirect) return n;
        if (!t->checked && !t->CheckAnswer()) return 0;
        if (t->written + static_cast<std::int64_t>(n) > t->task.length) {
            t->Fail(
                "the file is longer than the listed " + std::to_string(t->task.length) + " bytes",
                true);
            return 0;
        }
        if (t->InMemory()) {
            t->memory.append(data, n);
        } else {
            size_t done = 0;
            while (done < n) {
                const ssize_t w = ::write(t->fd, data + done, n - done);
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0) {
                    t->Fail("can not write '" + t->temp.string() + "': " + std::strerror(errno));
                    return 0;
                }
                done += static_cast<size_t>(w);
            }
        }
        t->crc = FileHash::Crc32(std::span(reinterpret_cast<const std::uint8_t*>(data), n), t->crc);
        t->written += static_cast<std::int64_t>(n);
        return n;
    }
};

struct DownloadWorker::Lane {
    int index = 0;
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> running;  // owned by the lane's thread
    std::vector<std::uint64_t> cancelled;            // guarded by m_Mutex
    bool cancelAll = false;                          // guarded by m_Mutex
    std::thread thread;
};

DownloadWorker::DownloadWorker(DownloadLimits limits) : m_Limits(limits) {
    GlobalInit();
    m_Limits.maxParallel = std::max(1, m_Limits.maxParallel);
    for (int i = 0; i < kLanes; ++i) {
        auto lane = std::make_unique<Lane>();
        lane->index = i;
        lane->multi = curl_multi_init();
        m_Lanes.push_back(std::move(lane));
    }
    m_Finisher = std::thread([this] { RunFinisher(); });
    m_Writer = std::thread([this] { RunWriter(); });
    for (auto& lane : m_Lanes) lane->thread = std::thread([this, l = lane.get()] { Run(*l); });
}

DownloadWorker::~DownloadWorker() {
    {
        std::lock_guard lock(m_Mutex);
        m_Stop = true;
    }
    Wake();
    for (auto& lane : m_Lanes) {
        if (lane->thread.joinable()) lane->thread.join();
    }
    // The files already verified are settled: they are good, and the record then says so.
    {
        std::lock_guard lock(m_SettleMutex);
        m_WriteStop = true;
    }
    m_WriteWake.notify_all();
    if (m_Writer.joinable()) m_Writer.join();
    {
        std::lock_guard lock(m_SettleMutex);
        m_SettleStop = true;
    }
    m_SettleWake.notify_all();
    if (m_Finisher.joinable()) m_Finisher.join();
    for (auto& lane : m_Lanes) {
        for (auto& t : lane->running) {
            curl_multi_remove_handle(lane->multi, t->easy);
            curl_easy_cleanup(t->easy);
            if (t->fd >= 0) ::close(t->fd);
        }
        lane->running.clear();
        curl_multi_cleanup(lane->multi);
    }
}

void DownloadWorker::SetLimits(const DownloadLimits& limits) {
    std::lock_guard lock(m_Mutex);
    m_Limits = limits;
    m_Limits.maxParallel = std::max(1, m_Limits.maxParallel);
}

DownloadLimits DownloadWorker::Limits() const {
    std::lock_guard lock(m_Mutex);
    return m_Limits;
}

void DownloadWorker::Submit(DownloadTask task) {
    {
        std::lock_guard lock(m_Mutex);
        if (task.first) {
            m_Queued.push_front(std::move(task));
        } else {
            m_Queued.push_back(std::move(task));
        }
        ++m_Pending;
    }
    Wake();
}

void DownloadWorker::Cancel(std::uint64_t id) {
    {
        std::lock_guard lock(m_Mutex);
        const auto queued = std::find_if(m_Queued.begin(), m_Queued.end(),
                                         [id](const DownloadTask& t) { return t.id == id; });
        if (queued != m_Queued.end()) {
            m_Queued.erase(queued);
            Forget(id);
            return;
        }
        // Running, or just taken by a lane: the lane that has it drops it.
        for (auto& lane : m_Lanes) lane->cancelled.push_back(id);
    }
    Wake();
}

void DownloadWorker::Forget(std::uint64_t id) {
    m_Progress.erase(id);
    if (m_Pending > 0) --m_Pending;
}

void DownloadWorker::CancelAll() {
    {
        std::lock_guard lock(m_Mutex);
        for (auto& lane : m_Lanes) lane->cancelAll = true;
        m_Queued.clear();
        m_Started.clear();
        m_Results.clear();
        m_Progress.clear();
        m_Pending = 0;
    }
    Wake();
}

void DownloadWorker::Take(std::vector<std::uint64_t>& started, std::vector<DownloadResult>& results,
                          std::vector<DownloadProgress>& progress) {
    std::lock_guard lock(m_Mutex);
    started.insert(started.end(), m_Started.begin(), m_Started.end());
    m_Started.clear();
    for (auto& r : m_Results) results.push_back(std::move(r));
    m_Results.clear();
    for (const auto& [id, current] : m_Progress) progress.push_back({id, current});
    m_Progress.clear();
}

std::size_t DownloadWorker::PendingCount() const {
    std::lock_guard lock(m_Mutex);
    return m_Pending;
}

void DownloadWorker::Wake() {
    for (auto& lane : m_Lanes) curl_multi_wakeup(lane->multi);
}

bool DownloadWorker::Drop(Lane& lane, std::uint64_t id) {
    const auto it = std::find_if(lane.running.begin(), lane.running.end(),
                                 [id](const auto& t) { return t->task.id == id; });
    if (it == lane.running.end()) return false;
    Transfer& t = **it;
    curl_multi_remove_handle(lane.multi, t.easy);
    curl_easy_cleanup(t.easy);
    if (t.fd >= 0) ::close(t.fd);
    lane.running.erase(it);
    return true;
}

void DownloadWorker::Run(Lane& lane) {
    std::vector<std::uint64_t> cancelled;
    for (;;) {
        bool cancelAll = false;
        {
            std::lock_guard lock(m_Mutex);
            if (m_Stop) return;
            cancelled.swap(lane.cancelled);
            cancelAll = std::exchange(lane.cancelAll, false);
        }
        if (cancelAll) {
            while (!lane.running.empty()) Drop(lane, lane.running.back()->task.id);
        }
        for (const std::uint64_t id : cancelled) {
            if (Drop(lane, id)) {
                std::lock_guard lock(m_Mutex);
                Forget(id);
            }
        }
        cancelled.clear();

        StartQueued(lane);
        int stillRunning = 0;
        if (!lane.running.empty()) curl_multi_perform(lane.multi, &stillRunning);
        Collect(lane);
        CheckSpeed(lane);
        // The slots that just freed go to the next files now, not after the wait below
        // (with nothing running that wait would last until something else woke it).
        StartQueued(lane);
        {
            std::lock_guard lock(m_Mutex);
            for (auto& t : lane.running) {
                if (t->written != t->published) {
                    t->published = t->written;
                    m_Progress[t->task.id] = t->written;
                }
            }
        }
        // While transfers run, wake often enough for smooth progress and timely stall checks.
        curl_multi_poll(lane.multi, nullptr, 0, lane.running.empty() ? 1000 : 10, nullptr);
    }
}

void DownloadWorker::StartQueued(Lane& lane) {
    for (;;) {
        std::unique_ptr<Transfer> t;
        {
            std::lock_guard lock(m_Mutex);
            const auto slots = LaneSlots(m_Limits.maxParallel, lane.index);
            if (lane.running.size() >= static_cast<std::size_t>(slots)) return;
            // A file still being moved into place by an earlier attempt waits for it. Tasks
            // kept in memory run their finish step one at a time, on the first lane.
            const auto next =
                std::find_if(m_Queued.begin(), m_Queued.end(), [&](const DownloadTask& q) {
                    return q.target.empty() ? lane.index == 0 : !Settling(q.target);
                });
            if (next == m_Queued.end()) return;
            t = std::make_unique<Transfer>();
            // The limits are read with the task: a thread held up between the two would
            // start a task submitted after SetLimits with the limits from before.
            t->limits = m_Limits;
            t->task = std::move(*next);
            m_Queued.erase(next);
            m_Started.push_back(t->task.id);
        }
        t->uri = t->task.uri;
        if (!Prepare(t)) continue;  // answered from the disk, or refused
        if (Begin(lane, t)) lane.running.push_back(std::move(t));
    }
}

// Looks at what an earlier attempt left on disk and opens the temporary file. False when
// the task is already answered (a good copy was there, or the disk refuses).
bool DownloadWorker::Prepare(std::unique_ptr<Transfer>& owned) {
    Transfer& t = *owned;
    t.http = DownloadUri::IsHttp(t.uri);
    if (t.InMemory()) return true;
    const DownloadTask& task = t.task;
    t.temp = fs::path(task.target).concat(".download");
    std::error_code ec;
    fs::create_directories(task.target.parent_path(), ec);

    // A copy under the real name that the record does not vouch for: from an earlier run
    // that ended between the rename and the record, or a foreign file. It counts only when
    // its bytes are right; otherwise it goes, so wrong bytes never sit under the real name.
    if (const auto size = SizeOf(task.target)) {
        if (*size == task.length && CrcOfPrefix(task.target, task.length) == task.hash) {
            // Settled like a fresh download: the record vouches for it only once its bytes
            // and its name are durable (a crash may have come before either).
            t.inPlace = true;
            t.checked = true;
            t.written = task.length;
            t.crc = task.hash;
            Queue(std::move(owned));
            return false;
        }
        fs::remove(task.target, ec);
        if (task.record && task.record->Remove({task.name})) task.record->Save();
    }

    const auto leftSize = SizeOf(t.temp);
    if (const auto size = leftSize) {
        if (*size == task.length && CrcOfPrefix(t.temp, task.length) == task.hash) {
            t.written = t.offset = *size;
            t.crc = task.hash;
        } else if (*size > 0 && *size < task.length && t.http) {
            if (const auto crc = CrcOfPrefix(t.temp, *size)) {
                t.written = t.offset = *size;
                t.crc = *crc;
            }
        }
    }
    // Nothing kept: a new file rather than one cut to zero, which on ext4 would write the
    // file out on the download thread when it is closed (its replace-by-truncate heuristic).
    if (leftSize && t.offset == 0) fs::remove(t.temp, ec);
    t.fd = ::open(t.temp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (t.fd < 0 || (leftSize && *leftSize > t.offset && ::ftruncate(t.fd, t.offset) != 0) ||
        ::lseek(t.fd, t.offset, SEEK_SET) != t.offset) {
        Complete(t, false, "can not write '" + t.temp.string() + "': " + std::strerror(errno));
        return false;
    }
    if (t.offset == task.length) {
        // A complete, verified file that a crash kept from being moved into place.
        t.checked = true;
        Finish(std::move(owned), CURLE_OK);
        return false;
    }
    return true;
}

bool DownloadWorker::Begin(Lane& lane, std::unique_ptr<Transfer>& owned) {
    Transfer& t = *owned;
    t.easy = curl_easy_init();
    if (!t.easy) {
        Complete(t, false, "can not create a transfer");
        return false;
    }
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, t.uri.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.curlError);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Redirects are looked at one by one (see Finish), never followed blindly.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Pictavo");
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 256L * 1024L);
    curl_easy_setopt(e, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(t.limits.connectTimeout * 1000.0f));
    // A plain range rather than curl's resume: a server that ignores it and sends the whole
    // file is fine (CheckAnswer starts over), not an error.
    const std::string range = std::to_string(t.offset) + "-";
    if (t.http && t.offset > 0) curl_easy_setopt(e, CURLOPT_RANGE, range.c_str());
    t.checked = false;
    t.redirect = false;
    t.lastByte = t.windowStart = Clock::now();
    t.windowBytes = t.written;
    if (curl_multi_add_handle(lane.multi, e) != CURLM_OK) {
        curl_easy_cleanup(e);
        t.easy = nullptr;
        Complete(t, false, "can not start the transfer");
        return false;
    }
    return true;
}

void DownloadWorker::Collect(Lane& lane) {
    CURLM* multi = lane.multi;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        const int code = msg->data.result;
        const auto it = std::find_if(lane.running.begin(), lane.running.end(),
                                     [easy](const auto& t) { return t->easy == easy; });
        if (it == lane.running.end()) continue;
        std::unique_ptr<Transfer> t = std::move(*it);
        lane.running.erase(it);
        curl_multi_remove_handle(multi, easy);
        if (t->redirect && !t->failed && code == CURLE_OK) {
            char* location = nullptr;
            curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
            const std::string to = location ? location : "";
            curl_easy_cleanup(easy);
            t->easy = nullptr;
            std::string why;
            if (to.empty()) {
                t->Fail("a redirect without a location");
            } else if (t->redirects >= t->limits.maxRedirects) {
                t->Fail("too many redirects");
            } else if (!DownloadUri::MayRedirect(t->uri, to, why)) {
                t->Fail("the redirect to '" + to.substr(0, to.find('?')) + "' is refused: " + why);
            }
            if (t->failed) {
                Complete(*t, false, t->error);
                continue;
            }
            ++t->redirects;
            t->uri = to;
            if (Begin(lane, t)) lane.running.push_back(std::move(t));
            continue;
        }
        Finish(std::move(t), code);
    }
}

void DownloadWorker::CheckSpeed(Lane& lane) {
    const auto now = Clock::now();
    for (std::size_t i = 0; i < lane.running.size();) {
        Transfer& t = *lane.running[i];
        const std::chrono::duration<float> silent = now - t.lastByte;
        const std::chrono::duration<float> window = now - t.windowStart;
        if (silent.count() > t.limits.stallTimeout) {
            t.Fail("no data for " + Seconds(silent.count()) + " s");
        } else if (t.limits.lowSpeedLimit > 0 && window.count() >= t.limits.lowSpeedTime) {
            const std::int64_t got = t.written - t.windowBytes;
            if (static_cast<float>(got) <
                static_cast<float>(t.limits.lowSpeedLimit) * window.count()) {
                t.Fail("slower than " + std::to_string(t.limits.lowSpeedLimit) + " bytes/s for " +
                       Seconds(window.count()) + " s");
            }
            t.windowStart = now;
            t.windowBytes = t.written;
        }
        if (!t.failed) {
            ++i;
            continue;
        }
        std::unique_ptr<Transfer> owned = std::move(lane.running[i]);
        lane.running.erase(lane.running.begin() + static_cast<std::ptrdiff_t>(i));
        curl_multi_remove_handle(lane.multi, owned->easy);
        curl_easy_cleanup(owned->easy);
        owned->easy = nullptr;
        Complete(*owned, false, owned->error);
    }
}

void DownloadWorker::Finish(std::unique_ptr<Transfer> owned, int curlCode) {
    Transfer& t = *owned;
    if (!t.failed && curlCode == CURLE_OK && !t.checked) t.CheckAnswer();  // an empty body
    const std::string detail =
        curlCode == CURLE_OK ? std::string()
        : t.curlError[0]     ? std::string(t.curlError)
                             : std::string(curl_easy_strerror(static_cast<CURLcode>(curlCode)));
    // Frees the transfer's connection for the next one (it stays in the connection cache).
    if (t.easy) curl_easy_cleanup(t.easy);
    t.easy = nullptr;
    if (t.failed) {
        Complete(t, false, t.error);
        return;
    }
    if (curlCode != CURLE_OK) {
        Complete(t, false, detail);
        return;
    }
    if (t.written != t.task.length) {
        Complete(
            t, false,
            "got " + std::to_string(t.written) + " of " + std::to_string(t.task.length) + " bytes");
        return;
    }
    if (t.crc != t.task.hash) {
        t.deleteTemp = true;
        Complete(t, false,
                 "CRC-32 " + FileHash::ToHex(t.crc) + " does not match the listed " +
                     FileHash::ToHex(t.task.hash));
        return;
    }
    if (t.InMemory()) {
        std::string error = t.task.finish ? t.task.finish(t.memory) : std::string();
        const bool good = error.empty();
        Complete(t, good, std::move(error));
        return;
    }
    WriteOut(std::move(owned));
}

void DownloadWorker::WriteOut(std::unique_ptr<Transfer> owned) {
    {
        std::lock_guard lock(m_SettleMutex);
        m_Settling.push_back(owned->task.target);
        m_ToWrite.push_back(std::move(owned));
    }
    m_WriteWake.notify_one();
}

// Starts each verified file's write-out to the device and closes it, so that the device
// works while the next files arrive and the flush finds little left to do. It has its own
// thread: starting a write-out waits whenever the device's queue is full, and a download
// thread held up there would keep its transfers waiting.
void DownloadWorker::RunWriter() {
    for (;;) {
        std::unique_ptr<Transfer> owned;
        {
            std::unique_lock lock(m_SettleMutex);
            m_WriteWake.wait(lock, [this] { return m_WriteStop || !m_ToWrite.empty(); });
            if (m_ToWrite.empty()) return;
            owned = std::move(m_ToWrite.front());
            m_ToWrite.pop_front();
        }
        Transfer& t = *owned;
#ifdef __linux__
        ::sync_file_range(t.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
        const int closed = ::close(t.fd);
        t.fd = -1;
        if (closed != 0) {
            const std::string error =
                "can not write '" + t.temp.string() + "': " + std::strerror(errno);
            Complete(t, false, error);
            Unsettle(t.task.target);
            continue;
        }
        {
            std::lock_guard lock(m_SettleMutex);
            m_ToSettle.push_back(std::move(owned));
        }
        m_SettleWake.notify_one();
    }
}

void DownloadWorker::Queue(std::unique_ptr<Transfer> owned) {
    {
        std::lock_guard lock(m_SettleMutex);
        m_Settling.push_back(owned->task.target);
        m_ToSettle.push_back(std::move(owned));
    }
    m_SettleWake.notify_one();
}

void DownloadWorker::Unsettle(const fs::path& target) {
    {
        std::lock_guard lock(m_SettleMutex);
        const auto it = std::find(m_Settling.begin(), m_Settling.end(), target);
        if (it != m_Settling.end()) m_Settling.erase(it);
    }
    Wake();
}

bool DownloadWorker::Settling(const fs::path& target) {
    std::lock_guard lock(m_SettleMutex);
    return std::find(m_Settling.begin(), m_Settling.end(), target) != m_Settling.end();
}

void DownloadWorker::RunFinisher() {
    std::vector<std::unique_ptr<Transfer>> batch;
    for (;;) {
        {
            std::unique_lock lock(m_SettleMutex);
            m_SettleWake.wait(lock, [this] { return m_SettleStop || !m_ToSettle.empty(); });
            if (m_ToSettle.empty()) return;
            while (!m_ToSettle.empty() && batch.size() < kSettleBatch) {
                batch.push_back(std::move(m_ToSettle.front()));
                m_ToSettle.pop_front();
            }
        }
        Settle(batch);
        {
            std::lock_guard lock(m_SettleMutex);
            for (const auto& t : batch) {
                const auto it = std::find(m_Settling.begin(), m_Settling.end(), t->task.target);
                if (it != m_Settling.end()) m_Settling.erase(it);
            }
        }
        batch.clear();
        Wake();  // a later attempt at the same file may start now
    }
}

// Makes verified files durable, moves them into place and has the record vouch for them,
// in this order: the bytes of every file of the batch, then the renames, then the folders
// that hold them together with each record's new contents, then each record moved into
// place. After a power cut at any point a file under its real name has its right bytes, and
// the record names only files whose bytes and names are on the disk. Each file is reported
// once it is durable under its real name and its record has been replaced.
void DownloadWorker::Settle(std::vector<std::unique_ptr<Transfer>>& batch) {
    std::vector<fs::path> paths;
    paths.reserve(batch.size());
    for (const auto& t : batch) paths.push_back(t->inPlace ? t->task.target : t->temp);
    std::string error;
    if (!AtomicFile::SyncPaths(paths, error)) {
        for (auto& t : batch) Complete(*t, false, error);
        return;
    }
    std::vector<Transfer*> placed;
    placed.reserve(batch.size());
    paths.clear();  // now the folders, then the records
    for (auto& owned : batch) {
        Transfer& t = *owned;
        if (!t.inPlace) {
            std::error_code ec;
            fs::rename(t.temp, t.task.target, ec);
            if (ec) {
                Complete(t, false,
                         "can not move '" + t.temp.string() + "' into place: " + ec.message());
                continue;
            }
        }
        const fs::path folder = t.task.target.parent_path();
        if (std::find(paths.begin(), paths.end(), folder) == paths.end()) paths.push_back(folder);
        placed.push_back(&t);
    }
    // Each record is written beside itself now and flushed with the folders, so that one
    // flush makes the names and the record that vouches for them durable; it replaces the
    // old record only after that flush.
    std::vector<std::pair<DownloadRecord*, DownloadRecord::Entries>> records;
    for (Transfer* t : placed) {
        DownloadRecord* record = t->task.record.get();
        if (!record) continue;
        auto it = std::find_if(records.begin(), records.end(),
                               [record](const auto& r) { return r.first == record; });
        if (it == records.end()) it = records.insert(records.end(), {record, {}});
        it->second.emplace_back(t->task.name,
                                DownloadRecord::Entry{t->task.group, t->task.length, t->task.hash});
    }
    std::vector<bool> staged(records.size(), false);
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (auto temp = records[i].first->Stage(records[i].second)) {
            paths.push_back(std::move(*temp));
            staged[i] = true;
        }
    }
    if (!AtomicFile::SyncPaths(paths, error)) {
        // In place with the right bytes, but perhaps not for good: not recorded, so the
        // next attempt checks the copy and settles it again.
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (staged[i]) records[i].first->Abandon();
        }
        for (Transfer* t : placed) Complete(*t, false, error);
        return;
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (staged[i]) {
            records[i].first->Commit(records[i].second);
        } else {
            // The record could not be written (logged): the files are good and durable, so
            // they count now, and a later save or the next check by hash records them.
            for (auto& [name, entry] : records[i].second) records[i].first->Set(name, entry);
        }
    }
    for (Transfer* t : placed) Complete(*t, true, {}, t->inPlace);
}

void DownloadWorker::Complete(Transfer& t, bool ok, std::string error, bool reused) {
    if (t.fd >= 0) {
        ::close(t.fd);
        t.fd = -1;
    }
    if (!ok && !t.temp.empty() && (t.deleteTemp || t.written == 0)) {
        std::error_code ec;
        fs::remove(t.temp, ec);
    }
    DownloadResult result;
    result.id = t.task.id;
    result.ok = ok;
    result.reused = reused;
    result.error = std::move(error);
    if (ok && t.InMemory()) result.bytes = std::move(t.memory);
    std::lock_guard lock(m_Mutex);
    m_Progress.erase(t.task.id);
    if (m_Pending > 0) --m_Pending;
    m_Results.push_back(std::move(result));
}

}  // namespace framework
