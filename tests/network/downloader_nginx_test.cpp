// The downloader's good path against real servers: nginx on a loopback port, and the same
// tree read through file addresses (the default content server is a local folder).

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "network/download_harness.h"
#include "network/nginx_server.h"

using framework::VersionList;
using namespace network_test;

namespace {

const std::string kPage = "Assets/Modules/GameStage/GameStage_11.png";
const std::string kAtlas = "Assets/Modules/GameStage/GameStage_11.atlas";
const std::string kFont = "Assets/Fonts/Berlin Sans FB Demi.ttf";

// Each test gets its own temporary folder with a server tree and a version list describing the
// same bytes, so a downloaded file can be compared with its source. The constructor writes the
// tree before a test starts a server on it, and the destructor runs after the test's local servers
// and harnesses are gone, so nothing still uses the folder when it is removed.
class DownloaderNginx : public ::testing::Test {
protected:
    DownloaderNginx() : dir(TempDir("dl-nginx")) {
        files = {{kPage, Pattern(300 * 1024, 3)},
                 {kAtlas, Pattern(2000, 4)},
                 {kFont, Pattern(40 * 1024, 5)}};
        std::vector<VersionList::File> listed;
        for (const auto& [name, bytes] : files) {
            WriteFile(dir / "server" / name, bytes);
            // The font goes to "Base" and the page and atlas to "GameStage_11", which gives one
            // group of one file and one group of two. The tests rely on that split for their
            // counts.
            listed.push_back(Listed(name, name == kFont ? "Base" : "GameStage_11", bytes));
        }
        list = VersionList(4, listed);
        // The console switch is process-wide state, so the destructor turns it back on for the
        // tests that follow.
        engine::Log::SetConsoleEnabled(false);
    }
    ~DownloaderNginx() override {
        engine::Log::SetConsoleEnabled(true);
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing, which matters inside
        // a destructor.
        fs::remove_all(dir, ec);
    }

    // Builds a harness on its own cache folder below the test folder. Callers pass a new cache
    // name when files must be fetched again, because a folder that was already filled could
    // satisfy the request without a transfer.
    std::unique_ptr<Harness> Fresh(const std::string& cache, const std::string& prefix) {
        auto h = std::make_unique<Harness>(dir / cache);
        h->resources.SetVersionList(list);
        h->resources.SetUpdatePrefixUri(prefix);
        return h;
    }
    void ExpectFiles(Harness& h) {
        for (const auto& [name, bytes] : files) EXPECT_EQ(ReadFile(h.Cached(name)), bytes) << name;
        EXPECT_TRUE(h.resources.IsResourceGroupReady("GameStage_11"));
        EXPECT_TRUE(h.resources.IsResourceGroupReady("Base"));
    }
    // Counts the access log lines for one file and one status by searching for the request text
    // followed by the status, for example "GET /Assets/Fonts/Berlin%20Sans%20FB%20Demi.ttf
    // HTTP/1.1" and then 200. The closing quote and space in the needle tie the status to the
    // request it belongs to.
    int Gets(const NginxServer& nginx, const std::string& name, const char* status) {
        const std::string log = nginx.AccessLog();
        const std::string needle = "GET /" + DownloadUriEncoded(name) + " HTTP/1.1\" " + status;
        int n = 0;
        for (auto at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1))
            ++n;
        return n;
    }
    // Encodes spaces and no other character, which is enough for the names used here. The inserted
    // "%20" contains no space, so each pass removes one and the loop ends.
    static std::string DownloadUriEncoded(std::string name) {
        for (std::size_t at = name.find(' '); at != std::string::npos; at = name.find(' '))
            name.replace(at, 1, "%20");
        return name;
    }

    fs::path dir;
    // The order matters: the resume test takes files[0] as the bytes of kPage.
    std::vector<std::pair<std::string, std::string>> files;
    VersionList list;
};

TEST_F(DownloaderNginx, GroupsArriveFromNginxAndFromFileAddresses) {
    if (!NginxServer::Available()) GTEST_SKIP() << "nginx is not installed";
    NginxServer nginx(dir / "server", dir / "nginx");
    ASSERT_TRUE(nginx.Running());
    // The first two prefixes end in a slash and the plain folder does not, so joining a prefix and
    // a file name is tested both ways.
    const std::pair<const char*, std::string> prefixes[] = {
        {"nginx", nginx.Url()},
        {"file address", "file://" + (dir / "server").string() + "/"},
        {"plain folder", (dir / "server").string()},
    };
    int run = 0;
    for (const auto& [label, prefix] : prefixes) {
        SCOPED_TRACE(label);
        // The runs use cache0, cache1 and cache2, so a later prefix can't pass by finding what an
        // earlier one stored.
        auto h = Fresh("cache" + std::to_string(run++), prefix);
        // Two groups at once, and a second caller joining the first group.
        std::vector<std::string> done;
        auto request = [&](const std::string& group, const std::string& who) {
            framework::UpdateResourceGroupCallbacks cb;
            // The lambda copies `who`, because the callback runs after `request` has returned, and
            // refers to `done`, which lives until the end of the run.
            cb.complete = [&done, who](const std::string& g, bool ok) {
                done.push_back(who + ":" + g + (ok ? ":ok" : ":failed"));
            };
            h->resources.UpdateResourceGroup(group, std::move(cb));
        };
        request("GameStage_11", "first");
        request("Base", "first");
        request("GameStage_11", "second");
        ASSERT_TRUE(h->PumpUntil([&] { return done.size() == 3; }));
        // The groups may finish in any order, so the entries are sorted before they are compared.
        std::sort(done.begin(), done.end());
        EXPECT_EQ(done, (std::vector<std::string>{"first:Base:ok", "first:GameStage_11:ok",
                                                  "second:GameStage_11:ok"}));
        // Three requests cover three distinct files. If the second caller of GameStage_11 started
        // its own downloads, the count would be five.
        EXPECT_EQ(h->Count('D'), 3) << "each file once";
        EXPECT_EQ(h->Count('F'), 0) << h->Failures();
        ExpectFiles(*h);
    }
    // One hit in total is right although the loop ran three times, since the two file prefixes
    // don't go through nginx.
    EXPECT_EQ(Gets(nginx, kPage, "200"), 1);
    EXPECT_EQ(Gets(nginx, kFont, "200"), 1) << "the name with spaces is percent-encoded";
}

TEST_F(DownloaderNginx, APartialFileResumesWithARangeRequest) {
    if (!NginxServer::Available()) GTEST_SKIP() << "nginx is not installed";
    NginxServer nginx(dir / "server", dir / "nginx");
    ASSERT_TRUE(nginx.Running());
    auto h = Fresh("cache", nginx.Url());
    const std::string& page = files[0].second;
    // Leaves the first 100 KB of the 300 KB page under the ".download" name, as an interrupted
    // transfer would, so 200 KB remain to be fetched.
    WriteFile(h->Cached(kPage + ".download"), page.substr(0, 100 * 1024));

    EXPECT_EQ(h->UpdateGroup("GameStage_11"), std::optional<bool>(true));
    EXPECT_EQ(h->Count('F'), 0) << h->Failures();
    // One 206 and no 200 show that the rest was requested as a range and the page was not fetched
    // again from the start. The byte comparison below then shows that the two parts were joined
    // correctly.
    EXPECT_EQ(Gets(nginx, kPage, "206"), 1);
    EXPECT_EQ(Gets(nginx, kPage, "200"), 0);
    EXPECT_EQ(ReadFile(h->Cached(kPage)), page);
}

TEST_F(DownloaderNginx, AGroupKeepsDownloadingBetweenFrames) {
    // The frame hands the worker the whole group; the transfers after the first few start
    // as soon as a slot frees, not on a later frame, and each file is announced as it starts.
    if (!NginxServer::Available()) GTEST_SKIP() << "nginx is not installed";
    // Three times the parallel limit means that two thirds of the files must wait for a slot.
    const int count = 3 * framework::DownloadLimits{}.maxParallel;
    std::vector<VersionList::File> listed;
    std::vector<std::pair<std::string, std::string>> many;
    for (int i = 0; i < count; ++i) {
        const std::string name = "Assets/Modules/GameDaily/Daily_" + std::to_string(i) + ".png";
        // Sizes grow by one byte per file (8192, 8193, 8194 and so on), so a file stored under
        // another's name fails the size check too.
        many.emplace_back(name, Pattern(8 * 1024 + static_cast<std::size_t>(i), 10u + i));
        WriteFile(dir / "server" / name, many.back().second);
        listed.push_back(Listed(name, "GameDaily_1", many.back().second));
    }
    NginxServer nginx(dir / "server", dir / "nginx");
    ASSERT_TRUE(nginx.Running());
    Harness h(dir / "cache");
    h.resources.SetVersionList(VersionList(4, listed));
    h.resources.SetUpdatePrefixUri(nginx.Url());
    std::optional<bool> result;
    framework::UpdateResourceGroupCallbacks callbacks;
    callbacks.complete = [&result](const std::string&, bool ok) { result = ok; };
    h.resources.UpdateResourceGroup("GameDaily_1", std::move(callbacks));
    // This is the one frame the group gets until `arrived` has been checked. The loop below sleeps
    // without pumping, so progress there can't come from a frame.
    h.Frame();
    // Asks the resource record, not the disk, whether each file is known with its expected size
    // and hash. Listed is called with an empty group just to obtain the hash.
    const auto arrived = [&] {
        for (const auto& [name, bytes] : many) {
            if (!h.resources.Record()->Vouches(name, static_cast<std::int64_t>(bytes.size()),
                                               Listed(name, "", bytes).hash)) {
                return false;
            }
        }
        return true;
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!arrived() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(arrived()) << "files arrive without frames";
    // Frames run again here, because the completion callback is expected from pumping and not from
    // the wait above.
    ASSERT_TRUE(h.PumpUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result, std::optional<bool>(true));
    EXPECT_EQ(h.Count('F'), 0) << h.Failures();
    for (const auto& [name, bytes] : many) {
        // Collects the event letters of one file in the order seen, leaving out 'C'. Exactly "SD"
        // means one S before one D, so a repeated start or a second finish would fail.
        std::string kinds;
        for (const auto& s : h.seen) {
            if (s.name == name && s.kind != 'C') kinds += s.kind;
        }
        EXPECT_EQ(kinds, "SD") << name;
        EXPECT_EQ(ReadFile(h.Cached(name)), bytes) << name;
    }
}

}  // namespace
