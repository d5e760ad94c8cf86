// Content delivery against a real web server: nginx on a loopback port over the content
// server tree the build writes (build/content/server), read by the real resource manager
// and downloader, with a frame loop paced like the game's (one frame every 16.7 ms; the
// downloader's callbacks and its next files come from those frames).
//
// BM_DownloadEveryPictureGroup: every group of the built version list but the shipped
// "Base" is requested at once into a fresh cache folder, and the time until the last
// completion callback is taken. In the same iteration one `curl` process fetches the same
// files from the same server into another fresh folder (`--parallel --parallel-max` with
// the downloader's transfer count, one `-o` per file, connections reused): like with like,
// except that curl neither checks CRC-32s, flushes files to the device nor keeps a record,
// all of which ours does. Counters: "bytes_per_second" (ours), "curl_bytes_per_second" and
// "ratio" = curl's throughput · 0.9 / ours (below 1: ours is at least 90% of curl's). To
// compare like with like on durability, "curl_durable_bytes_per_second" times curl plus one
// flush of the volume after its last file (syncfs), and "durable_ratio" is the same ratio
// against that. For scale, in the same iteration and with no network at all:
// "disk_bytes_per_second", the same number of bytes written into one file and flushed to
// the device once, and "disk_files_bytes_per_second", the same files written from memory
// and made durable the way ours makes them (each file's write-out started as it is
// complete, one flush, the renames, another flush). A downloader that makes every file
// durable before it is used can not beat the second on this disk, whatever the network.
// Every timed run starts on a flushed volume (see FreshFolder).
//
// BM_WorstFrameWhileAGroupDownloads: the largest group of the list downloads and verifies
// into a fresh cache while the frame loop runs; each frame's main-thread work (window
// events, the event system, the resource manager's update and the callbacks it runs) is
// timed. Counters: "worst_ms" over every frame of every iteration, and "ratio" = worst /
// (25% of the 16.7 ms frame).

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/FrameTime.h"
#include "engine/Log.h"
#include "framework/DownloadUri.h"
#include "framework/EventSystem.h"
#include "framework/ResourceComponent.h"
#include "framework/ResourceDownloader.h"
#include "framework/ResourceUpdateChangedEventArgs.h"
#include "framework/ResourceUpdateFailureEventArgs.h"
#include "framework/ResourceUpdateStartEventArgs.h"
#include "framework/ResourceUpdateSuccessEventArgs.h"
#include "framework/VersionList.h"
#include "network/nginx_server.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kFrame = std::chrono::microseconds(16667);
constexpr double kFrameBudgetMs = 16.667 * 0.25;

fs::path ServerTree() { return fs::path(PICTAVO_CONTENT_DIR) / "server"; }

// The built version list and its folder inside the server tree ("0_1_0_1/Android").
struct Content {
    framework::VersionList list;
    std::string folder;  // relative to the server tree, with a trailing '/'
};

std::optional<Content> LoadContent(std::string& error) {
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(ServerTree(), ec)) {
        if (entry.path().filename() != framework::VersionList::kFileName) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string json{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        auto list = framework::VersionList::Parse(json, entry.path().string(), error);
        if (!list) return std::nullopt;
        return Content{std::move(*list),
                       fs::relative(entry.path().parent_path(), ServerTree()).string() + "/"};
    }
    error = "no " + std::string(framework::VersionList::kFileName) + " under " +
            ServerTree().string() + " (is the content built?)";
    return std::nullopt;
}

// Writes out and commits whatever is pending on the volume of `path` (syncfs).
void FlushVolume(const fs::path& path) {
    if (const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

// An empty folder on a quiet volume: the files that earlier runs wrote and deleted are
// committed first, so that a run that flushes does not pay for what another run left (on
// a volume mounted with "discard" that commit also trims every deleted block).
fs::path FreshFolder(const std::string& tag) {
    fs::path dir = fs::temp_directory_path() /
                   ("pictavo-bench-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    FlushVolume(dir);
    return dir;
}

// One nginx for the whole run, over the built tree.
struct Server {
    Server() : prefix(FreshFolder("nginx")), nginx(ServerTree(), prefix) {}
    ~Server() { fs::remove_all(prefix); }
    fs::path prefix;
    network_test::NginxServer nginx;
};

// A resource manager with the real downloader over a cache folder, pumped frame by frame.
class Client {
public:
    Client(const Content& content, const std::string& prefixUri, const fs::path& cache) {
        resources.Init({}, cache, 0);
        resources.SetPackageMode(false);
        auto downloader = std::make_unique<framework::ResourceDownloader>(resources, events);
        transfers = downloader->Limits().maxParallel;
        resources.SetResourceUpdater(std::move(downloader));
        resources.SetVersionList(content.list);
        resources.SetUpdatePrefixUri(prefixUri);
        // What the download form listens to, so that dispatching the events is real work.
        using namespace framework;
        for (const auto id : {ResourceUpdateStartEventArgs::EventId,
                              ResourceUpdateChangedEventArgs::EventId,
                              ResourceUpdateSuccessEventArgs::EventId}) {
            events.Subscribe(id, [this](const void*, const auto&) { ++seenEvents; });
        }
        events.Subscribe(ResourceUpdateFailureEventArgs::EventId,
                         [this](const void*, const auto&) { ++failures; });
    }
    ~Client() { resources.Shutdown(); }

    void Request(const std::string& group) {
        framework::UpdateResourceGroupCallbacks callbacks;
        callbacks.complete = [this](const std::string&, bool ok) {
            ++completed;
            lastCompletion = Clock::now();
            if (!ok) ++failedGroups;
        };
        callbacks.progress = [this](const std::string&, const std::string&, std::int64_t done,
                                    std::int64_t length) { progress = done * 100 / length; };
        resources.UpdateResourceGroup(group, std::move(callbacks));
    }

    // One frame's main-thread work; returns its duration.
    Clock::duration Frame() {
        const auto start = Clock::now();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        engine::FrameTime frame;
        frame.deltaTime = frame.unscaledDeltaTime = 1.0f / 60.0f;
        frame.frameCount = ++frames;
        events.Update(frame);
        resources.Update(frame);
        return Clock::now() - start;
    }

    // Runs frames at the game's pace until `groups` completions arrived; the worst frame,
    // or nullopt after `timeout`.
    std::optional<Clock::duration> RunUntil(int groups, std::chrono::seconds timeout) {
        const auto end = Clock::now() + timeout;
        Clock::duration worst{};
        auto next = Clock::now();
        while (completed < groups) {
            if (Clock::now() > end) return std::nullopt;
            worst = std::max(worst, Frame());
            if (completed >= groups) break;  // not the wait for a frame that is not needed
            next += kFrame;
            std::this_thread::sleep_until(next);
        }
        return worst;
    }

    framework::EventSystem events;
    framework::ResourceComponent resources;
    int transfers = 1;
    int completed = 0;
    int failedGroups = 0;
    int failures = 0;
    std::int64_t seenEvents = 0;
    std::int64_t progress = 0;
    std::uint64_t frames = 0;
    Clock::time_point lastCompletion;  // when the latest completion callback ran
};

// Fetches `names` from `prefixUri` into `folder` with one curl process; false on failure.
bool CurlFetch(const std::vector<std::string>& names, const std::string& prefixUri,
               const fs::path& folder, int parallel) {
    const fs::path config = folder / "curl.config";
    {
        std::ofstream out(config);
        for (const auto& name : names) {
            out << "url = \"" << framework::DownloadUri::ForFile(prefixUri, name) << "\"\n"
                << "output = \"" << (folder / "files" / name).string() << "\"\n";
        }
    }
    const std::string max = std::to_string(parallel);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execlp("curl", "curl", "--silent", "--show-error", "--no-progress-meter", "--fail", "--create-dirs",
                 "--parallel", "--parallel-max", max.c_str(), "--config", config.c_str(),
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::int64_t GroupBytes(const framework::VersionList& list, const std::string& group) {
    std::int64_t bytes = 0;
    for (const auto* file : list.GroupFiles(group)) bytes += file->length;
    return bytes;
}

// Writes `bytes` bytes into a new file in `folder` and flushes it to the device; seconds.
double TimeDurableWrite(const fs::path& folder, std::int64_t bytes) {
    const std::string chunk(1 << 20, '\x5a');
    const auto start = Clock::now();
    const int fd = ::open((folder / "disk.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return 0.0;
    for (std::int64_t left = bytes; left > 0;) {
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(left, chunk.size()));
        if (::write(fd, chunk.data(), n) != static_cast<ssize_t>(n)) break;
        left -= static_cast<std::int64_t>(n);
    }
    ::fdatasync(fd);
    ::close(fd);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Writes every file of `files` (name, bytes) into `folder` from memory and makes them
// durable the way the downloader does: each under a temporary name with its write-out
// started as it is complete, one flush, the renames, one more flush; seconds. No network
// at all: what this disk allows for these files.
double TimeDurableFiles(const fs::path& folder,
                        const std::vector<std::pair<std::string, std::string>>& files) {
    const auto start = Clock::now();
    for (const auto& [name, bytes] : files) {
        const fs::path path = folder / "files" / (name + ".tmp");
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return 0.0;
        const bool written = ::write(fd, bytes.data(), bytes.size()) ==
                             static_cast<ssize_t>(bytes.size());
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        ::close(fd);
        if (!written) return 0.0;
    }
    FlushVolume(folder);
    for (const auto& file : files) {
        const fs::path path = folder / "files" / file.first;
        std::error_code ec;
        fs::rename(fs::path(path).concat(".tmp"), path, ec);
    }
    FlushVolume(folder);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Shared set-up: the content and a running server, or a reason to skip.
struct Setup {
    std::optional<Content> content;
    std::unique_ptr<Server> server;
    std::string prefixUri;
    std::string error;
};

Setup Prepare() {
    Setup s;
    engine::Log::SetConsoleEnabled(false);
    SDL_Init(SDL_INIT_EVENTS);
    s.content = LoadContent(s.error);
    if (!s.content) return s;
    if (!network_test::NginxServer::Available()) {
        s.error = "nginx is not installed (tools/deps.sh)";
        return s;
    }
    s.server = std::make_unique<Server>();
    if (!s.server->nginx.Running()) {
        s.error = "nginx did not start";
        return s;
    }
    s.prefixUri = s.server->nginx.Url() + s.content->folder;
    return s;
}

void BM_DownloadEveryPictureGroup(benchmark::State& state) {
    Setup setup = Prepare();
    if (!setup.content) {
        state.SkipWithError(setup.error.c_str());
        return;
    }
    const auto& list = setup.content->list;
    std::vector<std::string> groups;
    std::vector<std::string> names;
    std::int64_t bytes = 0;
    for (const auto& group : list.GroupNames()) {
        if (group == "Base") continue;
        groups.push_back(group);
        for (const auto* file : list.GroupFiles(group)) {
            names.push_back(file->name);
            bytes += file->length;
        }
    }
    // The server's files are read before anything is timed (the first run to ask for them
    // would otherwise also pay for reading them from the disk, and that is ours), and kept
    // for the disk's own figure.
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& name : names) {
        std::ifstream in(ServerTree() / setup.content->folder / name, std::ios::binary);
        files.emplace_back(name, std::string{std::istreambuf_iterator<char>(in),
                                             std::istreambuf_iterator<char>()});
    }
    double ours = 0.0, curl = 0.0, curlDurable = 0.0, disk = 0.0, diskFiles = 0.0;
    for (auto _ : state) {
        const fs::path cache = FreshFolder("download-cache");
        double seconds = 0.0;
        int transfers = 1;
        {
            Client client(*setup.content, setup.prefixUri, cache);
            transfers = client.transfers;
            const auto start = Clock::now();
            for (const auto& group : groups) client.Request(group);
            const bool done = client.RunUntil(static_cast<int>(groups.size()),
                                              std::chrono::seconds(300))
                                  .has_value();
            seconds = std::chrono::duration<double>(client.lastCompletion - start).count();
            if (!done || client.failedGroups > 0 || client.failures > 0) {
                state.SkipWithError("the downloader did not bring every group");
                break;
            }
        }
        fs::remove_all(cache);
        state.SetIterationTime(seconds);
        ours += seconds;

        const fs::path folder = FreshFolder("download-curl");
        const auto start = Clock::now();
        const bool ok = CurlFetch(names, setup.prefixUri, folder, transfers);
        curl += std::chrono::duration<double>(Clock::now() - start).count();
        // What curl's files would need to be as durable as ours: one flush of the volume
        // after its last file, the cheapest way there is.
        FlushVolume(folder);
        curlDurable += std::chrono::duration<double>(Clock::now() - start).count();
        disk += TimeDurableWrite(folder, bytes);
        fs::remove_all(folder);
        const fs::path written = FreshFolder("download-disk");
        diskFiles += TimeDurableFiles(written, files);
        fs::remove_all(written);
        if (!ok) {
            state.SkipWithError("curl did not fetch every file (is curl installed?)");
            break;
        }
    }
    if (state.iterations() == 0 || ours <= 0.0 || curl <= 0.0) return;
    const double n = static_cast<double>(state.iterations());
    const double oursRate = static_cast<double>(bytes) * n / ours;
    const double curlRate = static_cast<double>(bytes) * n / curl;
    state.counters["files"] = static_cast<double>(names.size());
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["bytes_per_second"] = oursRate;
    state.counters["curl_bytes_per_second"] = curlRate;
    if (disk > 0.0) state.counters["disk_bytes_per_second"] = static_cast<double>(bytes) * n / disk;
    if (diskFiles > 0.0) {
        state.counters["disk_files_bytes_per_second"] = static_cast<double>(bytes) * n / diskFiles;
    }
    state.counters["ratio"] = curlRate * 0.9 / oursRate;
    const double curlDurableRate = static_cast<double>(bytes) * n / curlDurable;
    state.counters["curl_durable_bytes_per_second"] = curlDurableRate;
    state.counters["durable_ratio"] = curlDurableRate * 0.9 / oursRate;
}
BENCHMARK(BM_DownloadEveryPictureGroup)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_WorstFrameWhileAGroupDownloads(benchmark::State& state) {
    Setup setup = Prepare();
    if (!setup.content) {
        state.SkipWithError(setup.error.c_str());
        return;
    }
    const auto& list = setup.content->list;
    std::string largest;
    for (const auto& group : list.GroupNames()) {
        if (largest.empty() || GroupBytes(list, group) > GroupBytes(list, largest)) largest = group;
    }
    Clock::duration worst{};
    std::uint64_t frames = 0;
    for (auto _ : state) {
        const fs::path cache = FreshFolder("frame-cache");
        {
            Client client(*setup.content, setup.prefixUri, cache);
            const auto start = Clock::now();
            client.Request(largest);
            const auto frame = client.RunUntil(1, std::chrono::seconds(120));
            state.SetIterationTime(
                std::chrono::duration<double>(client.lastCompletion - start).count());
            if (!frame || client.failedGroups > 0) {
                state.SkipWithError("the group did not download");
                break;
            }
            worst = std::max(worst, *frame);
            frames += client.frames;
        }
        fs::remove_all(cache);
    }
    const double worstMs = std::chrono::duration<double, std::milli>(worst).count();
    state.SetLabel(largest);
    state.counters["MB"] = static_cast<double>(GroupBytes(list, largest)) / 1e6;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["worst_ms"] = worstMs;
    state.counters["ratio"] = worstMs / kFrameBudgetMs;
}
BENCHMARK(BM_WorstFrameWhileAGroupDownloads)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
