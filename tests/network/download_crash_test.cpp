// A download killed with SIGKILL part-way: the next run over the same cache uses no torn
// file, resumes the partial one and completes the group.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "framework/DownloadRecord.h"
#include "network/download_harness.h"
#include "network/fault_server.h"
#include "HangGuard.h"

// Downloads a group in a second process, kills that process mid-file and repeats the download here
// over the same cache. The second process is this same executable, started with a filter that
// selects the child test and with the cache folder and server prefix in two environment variables.
// The server stays in the parent, so its counters span both runs. The parent picks the moment to
// kill by polling the saved record and the size of the temporary file.
extern char** environ;

using framework::VersionList;
using namespace network_test;

namespace {

const std::string kFast = "Assets/Modules/GameStage/GameStage_20.atlas";
const std::string kSlow = "Assets/Modules/GameStage/GameStage_20.png";
const std::string kGroup = "GameStage_20";
constexpr const char* kCacheVar = "PICTAVO_CRASH_TEST_CACHE";
constexpr const char* kPrefixVar = "PICTAVO_CRASH_TEST_PREFIX";

// Sizes and seeds must match the Pattern calls in the parent test: its server hands out those
// bytes, and they are checked against the lengths and hashes listed here.
VersionList CrashList() {
    return VersionList(20, {Listed(kFast, kGroup, Pattern(5000, 7)),
                            Listed(kSlow, kGroup, Pattern(256 * 1024, 8))});
}

}  // namespace

// The child side: runs only when the parent test starts this executable for it.
TEST(DownloadCrashChild, DownloadsUntilKilled) {
    const char* cache = std::getenv(kCacheVar);
    const char* prefix = std::getenv(kPrefixVar);
    if (!cache || !prefix) GTEST_SKIP() << "started by DownloadCrash only";
    engine::Log::SetConsoleEnabled(false);
    Harness h(cache);
    h.resources.SetVersionList(CrashList());
    h.resources.SetUpdatePrefixUri(prefix);
    h.UpdateGroup(kGroup);
}

TEST(DownloadCrash, AKilledDownloadLeavesNoBadFileAndTheNextRunCompletes) {
    const fs::path dir = TempDir("dl-crash");
    const fs::path cache = dir / "cache";
    FaultServer server;
    const VersionList list = CrashList();
    const std::string fast = Pattern(5000, 7), slow = Pattern(256 * 1024, 8);
    server.Put(kFast, fast);
    server.Put(kSlow, slow);
    server.SetFault(kSlow, Fault::Drip);
    // 2048 bytes per 10 ms spread 256 KiB over 128 pieces, about 1.3 s. The 32 KiB the parent
    // waits for take 16 pieces, about 0.16 s, so it has roughly a second to notice and kill.
    server.SetDrip(2048, std::chrono::milliseconds(10));

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(std::string(kCacheVar) + "=" + cache.string());
    env.push_back(std::string(kPrefixVar) + "=" + server.Prefix());
    // Pointers are taken after the last push_back, as growing env could move its strings; execve
    // needs the list to end in null.
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=DownloadCrashChild.*";
    // A cross build's test program is for the other processor: the child runs through the
    // same emulator as this one.
    std::string emulator = PICTAVO_TEST_EMULATOR;
    std::vector<char*> argv;
    if (!emulator.empty()) argv.push_back(emulator.data());
    argv.insert(argv.end(), {self.data(), filter.data(), nullptr});

    // The argument lists are built before the fork, so the child calls nothing but execve and
    // _exit, both allowed after forking a process with threads.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    // Kill it once the small file is in place and the big one is part-way.
    const fs::path temp = cache / (kSlow + ".download");
    const auto listedFast = list.FindFile(kFast);
    bool midway = false;
    const auto end = pictavo_testing::HangDeadline(std::chrono::seconds(15));
    while (!midway && std::chrono::steady_clock::now() < end) {
        framework::DownloadRecord record(cache / framework::DownloadRecord::kFileName);
        record.Load();
        std::error_code ec;
        const auto size = fs::file_size(temp, ec);
        midway =
            !ec && size >= 32 * 1024 && record.Vouches(kFast, listedFast->length, listedFast->hash);
        if (!midway) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Asserted after the kill and the wait, because a failing ASSERT returns at once and would
    // leave the child running.
    ASSERT_TRUE(midway) << "the child never got part-way";
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_FALSE(fs::exists(cache / kSlow)) << "a torn file sits under its real name";
    EXPECT_EQ(ReadFile(cache / kFast), fast);

    // The next run: the server is quick again.
    server.SetFault(kSlow, Fault::None);
    engine::Log::SetConsoleEnabled(false);
    {
        Harness h(cache);
        h.resources.SetVersionList(list);
        h.resources.SetUpdatePrefixUri(server.Prefix());
        EXPECT_TRUE(h.resources.IsFileReady(*listedFast)) << "the finished file counts";
        EXPECT_FALSE(h.resources.IsFileReady(*list.FindFile(kSlow)));
        EXPECT_EQ(h.UpdateGroup(kGroup), std::optional<bool>(true));
        EXPECT_EQ(h.Count('F'), 0) << h.Failures();
        EXPECT_EQ(ReadFile(cache / kSlow), slow);
        EXPECT_EQ(server.Hits(kFast), 1) << "the finished file is not fetched again";
        // The one range request is the resume. Its offset depends on when the kill landed, so the
        // test checks just that it is not zero.
        const auto ranges = server.Ranges(kSlow);
        ASSERT_EQ(ranges.size(), 1u);
        EXPECT_NE(ranges[0], "bytes=0-");
        EXPECT_FALSE(fs::exists(temp));
    }
    engine::Log::SetConsoleEnabled(true);
    std::error_code ec;
    fs::remove_all(dir, ec);
}
