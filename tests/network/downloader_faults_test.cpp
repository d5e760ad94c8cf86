// The downloader against a server that misbehaves: every fault is reported, never leaves
// wrong bytes under a file's real name or in the record, and the next request succeeds
// once the server is good again.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/Log.h"
#include "framework/DownloadRecord.h"
#include "framework/GZip.h"
#include "network/download_harness.h"
#include "network/fault_server.h"
#include "network/nginx_server.h"

using framework::VersionList;
using framework::VersionListInfo;
using namespace network_test;

namespace {

const std::string kPage = "Assets/Modules/GameStage/GameStage_10.png";
const std::string kAtlas = "Assets/Modules/GameStage/Stage 10.atlas";  // a space: encoded
const std::string kGroup = "GameStage_10";

// Gives each test its own folder, server and harness, with a page of 48 KiB and an atlas of 3 KiB
// served and listed as one group in version 10. Tests set a fault, update the group through the
// harness, and then compare the cache, the record and the raised events with the bytes kept here.
class DownloaderFaults : public ::testing::Test {
protected:
    DownloaderFaults()
        : dir(TempDir("dl-faults")),
          page(Pattern(48 * 1024, 1)),
          atlas(Pattern(3 * 1024, 2)),
          h(dir / "cache") {
        server.Put(kPage, page);
        server.Put(kAtlas, atlas);
        h.resources.SetVersionList(
            VersionList(10, {Listed(kPage, kGroup, page), Listed(kAtlas, kGroup, atlas)}));
        h.resources.SetUpdatePrefixUri(server.Prefix());
        // One retry means two attempts per file, reported with retryCount 0 and then 1.
        h.resources.SetUpdateRetryCount(1);
        h.ShortLimits();
        engine::Log::SetConsoleEnabled(false);
    }
    ~DownloaderFaults() override {
        engine::Log::SetConsoleEnabled(true);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Nothing but the right bytes under the real names, and the record vouches for exactly
    // the files that are there.
    void ExpectOnlyGoodFiles() {
        // Loaded afresh from disk, so that what was saved is checked apart from the record the
        // running resource manager holds.
        framework::DownloadRecord onDisk(dir / "cache" / framework::DownloadRecord::kFileName);
        onDisk.Load();
        for (const auto& [name, bytes] : {std::pair{kPage, page}, std::pair{kAtlas, atlas}}) {
            const fs::path file = h.Cached(name);
            if (fs::exists(file)) {
                EXPECT_EQ(ReadFile(file), bytes) << name << " holds wrong bytes";
            }
            const auto listed = Listed(name, kGroup, bytes);
            // Holds in both directions: a file without an entry fails, and so does an entry
            // without a file. A file that is absent from both passes, so this check also suits a
            // failed or half-finished group.
            EXPECT_EQ(onDisk.Vouches(name, listed.length, listed.hash), fs::exists(file))
                << name << ": the saved record and the disk disagree";
            EXPECT_EQ(h.resources.Record()->Vouches(name, listed.length, listed.hash),
                      fs::exists(file))
                << name << ": the record in memory and the disk disagree";
        }
    }

    void ExpectGroupDownloaded() {
        EXPECT_EQ(ReadFile(h.Cached(kPage)), page);
        EXPECT_EQ(ReadFile(h.Cached(kAtlas)), atlas);
        EXPECT_TRUE(h.resources.IsResourceGroupReady(kGroup));
        EXPECT_EQ(h.resources.HasAsset(kPage), framework::HasAssetResult::AssetOnFileSystem);
        EXPECT_FALSE(fs::exists(h.Cached(kPage + ".download")));
        ExpectOnlyGoodFiles();
    }

    // Declaration order matters: h is built from dir, so dir comes first, and h is destroyed
    // before server, so the downloader is shut down while the server still exists.
    fs::path dir;
    std::string page, atlas;
    FaultServer server;
    Harness h;
};

// One way for a download to fail. The error text is searched for as a substring, and one failure
// event that contains it is enough.
struct FaultCase {
    const char* label;
    Fault fault;
    const char* error;  // part of the failure message
    bool noServer = false;
};

class EveryFault : public DownloaderFaults, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(EveryFault, IsReportedKeepsNoBadBytesAndTheNextRequestSucceeds) {
    const FaultCase& c = GetParam();
    server.SetFault(c.fault);
    // At 16 bytes per 20 ms the gaps stay far below the 1 s stall limit, so the speed limit has to
    // catch it. Even the 3 KiB atlas would need 192 pieces, about 3.8 s, well past the 1.5 s
    // allowed below 2000 bytes/s.
    server.SetDrip(16, std::chrono::milliseconds(20));  // 800 bytes/s: below the limit
    if (c.noServer) {
        // The port comes from a search for a free one and no server is started on it here, so the
        // connection itself fails.
        h.resources.SetUpdatePrefixUri(
            "http://127.0.0.1:" + std::to_string(NginxServer::FreePort()) + "/res");
    }

    // The optional tells two failures apart: false is a completion that reports failure, while
    // nullopt means the group never completed before the pump timed out.
    EXPECT_EQ(h.UpdateGroup(kGroup), std::optional<bool>(false));
    // Two is the count for one file failing on both attempts; the second file may add more. An
    // ASSERT, because the message below calls back() on the events, which needs at least one.
    ASSERT_GE(h.Count('F'), 2) << "each attempt of a failing file is reported";
    bool retried = false, final = false, named = false;
    for (const auto& s : h.seen) {
        if (s.kind != 'F') continue;
        EXPECT_EQ(s.totalRetryCount, 1);
        retried = retried || s.retryCount == 0;
        final = final || s.retryCount == 1;
        named = named || s.error.find(c.error) != std::string::npos;
    }
    EXPECT_TRUE(retried && final) << "one retry, then the group fails";
    EXPECT_TRUE(named) << "no failure names '" << c.error << "'; first: " << h.seen.back().error;
    EXPECT_EQ(h.Count('D'), 0);
    EXPECT_FALSE(h.resources.IsResourceGroupReady(kGroup));
    // The failed group must be released, or the fresh request below could not start from a clean
    // state.
    EXPECT_FALSE(h.downloader->IsUpdating(kGroup));
    ExpectOnlyGoodFiles();

    // The server comes back: the same downloader, a fresh request.
    server.SetFault(Fault::None);
    // Needed for the case without a server, whose prefix still points at the unused port.
    h.resources.SetUpdatePrefixUri(server.Prefix());
    h.seen.clear();
    EXPECT_EQ(h.UpdateGroup(kGroup), std::optional<bool>(true));
    EXPECT_EQ(h.Count('F'), 0) << h.Failures();
    EXPECT_EQ(h.Count('D'), 2);
    ExpectGroupDownloaded();
}

// The label becomes the last part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Server, EveryFault,
    ::testing::Values(FaultCase{"NotFound", Fault::NotFound, "HTTP status 404"},
                      FaultCase{"ServerError", Fault::ServerError, "HTTP status 500"},
                      FaultCase{"Truncated", Fault::Truncate, "bytes"},
                      FaultCase{"FlippedBytes", Fault::FlipBytes, "CRC-32"},
                      FaultCase{"WrongLength", Fault::ShortLength, "declares"},
                      FaultCase{"Stall", Fault::Stall, "no data for"},
                      FaultCase{"SlowDrip", Fault::Drip, "slower than"},
                      FaultCase{"ResetMidBody", Fault::Reset, ""},
                      FaultCase{"RedirectToFile", Fault::RedirectFile, "only http and https"},
                      FaultCase{"RedirectToOtherHost", Fault::RedirectHost, "another host"},
                      FaultCase{"HugeDeclaredLength", Fault::HugeLength, "declares 1099511627776"},
                      FaultCase{"NoServer", Fault::None, "", true}),
    [](const auto& info) { return std::string(info.param.label); });

// The three passes share one cache, so each ends by deleting the group; otherwise the next pass
// would find the files ready and fetch nothing.
TEST_F(DownloaderFaults, GoodAnswersRaiseEveryEventInOrder) {
    struct Case {
        const char* label;
        Fault fault;
    };
    // The drip goes first: on a reused keep-alive connection the test server sends its
    // pieces in bursts, and the progress would not show the pauses.
    for (const Case c : {Case{"steady drip", Fault::Drip}, Case{"plain", Fault::None},
                         Case{"same-host redirect", Fault::RedirectSame}}) {
        SCOPED_TRACE(c.label);
        server.SetFault(c.fault);
        // Pauses long enough that a loaded machine still runs frames in between.
        server.SetDrip(2048, std::chrono::milliseconds(15));
        h.seen.clear();
        std::vector<std::int64_t> progress;
        framework::UpdateResourceGroupCallbacks callbacks;
        std::optional<bool> result;
        callbacks.progress = [&](const std::string& group, const std::string& file,
                                 std::int64_t current, std::int64_t total) {
            EXPECT_EQ(group, kGroup);
            // The callback reports both files of the group, and their byte counts would
            // interleave; the growth check below needs those of a single file.
            if (file == kPage) progress.push_back(current);
            EXPECT_LE(current, total);
        };
        std::uint64_t completedAt = 0;
        callbacks.complete = [&](const std::string&, bool ok) {
            result = ok;
            completedAt = h.Frames();
        };
        h.resources.UpdateResourceGroup(kGroup, std::move(callbacks));
        ASSERT_TRUE(h.PumpUntil([&] { return result.has_value(); }));
        EXPECT_EQ(result, std::optional<bool>(true));
        EXPECT_EQ(h.Count('F'), 0) << h.Failures();
        // PumpUntil runs one more frame after the completion, so an event that came late would be
        // in the list with a higher frame number.
        for (const auto& s : h.seen) {
            EXPECT_LE(s.frame, completedAt) << "after the completion: " << s.kind << " " << s.name;
        }
        // Collects one letter per event, for example SCCCD: a start first, progress in between and
        // a single success last.
        for (const std::string& name : {kPage, kAtlas}) {
            std::string kinds;
            std::int64_t last = 0;
            for (const auto& s : h.seen) {
                if (s.name != name) continue;
                kinds += s.kind;
                if (s.kind == 'C') {
                    EXPECT_GT(s.value, last) << "progress only grows";
                    last = s.value;
                }
            }
            EXPECT_EQ(kinds.front(), 'S') << kinds;
            EXPECT_EQ(kinds.back(), 'D') << kinds;
            EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 'D'), 1) << kinds;
        }
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        // The page takes 24 pieces of 2048 bytes with 15 ms between them, about 0.36 s, which is
        // time for many frames; more than three reports is a low bar for a busy machine.
        if (c.fault == Fault::Drip) {
            EXPECT_GT(progress.size(), 3u)
                << "a slow file shows progress " << ::testing::PrintToString(progress);
        }
        ExpectGroupDownloaded();
        ASSERT_TRUE(h.resources.DeleteResourceGroup(kGroup));
        EXPECT_FALSE(h.resources.Record()->Find(kPage)) << "a deleted group leaves the record";
    }
}

// A player waiting on a group waits no frame longer than its files take: the frame that
// takes the last file's result delivers its events and then the completion.
TEST_F(DownloaderFaults, TheFrameThatTakesTheLastFileCompletesTheGroup) {
    std::optional<bool> result;
    std::uint64_t completedAt = 0;
    framework::UpdateResourceGroupCallbacks callbacks;
    callbacks.complete = [&](const std::string&, bool ok) {
        result = ok;
        completedAt = h.Frames();
    };
    h.resources.UpdateResourceGroup(kGroup, std::move(callbacks));
    // The files are fetched, flushed and recorded without any frame.
    const auto end = pictavo_testing::HangDeadline(std::chrono::seconds(20));
    // Waits without calling Frame, unlike UpdateGroup, so the transfers have to finish with no
    // help from the frame loop.
    while (h.downloader->PendingTransfers() > 0 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The loop also ends at its deadline, so this tells finished transfers from a timeout.
    ASSERT_EQ(h.downloader->PendingTransfers(), 0u);
    EXPECT_FALSE(result.has_value()) << "callbacks run only from a frame";
    h.Frame();
    ASSERT_EQ(result, std::optional<bool>(true));
    EXPECT_EQ(completedAt, h.Frames());
    EXPECT_EQ(h.Count('D'), 2);
    // Covers the start events too: as no earlier frame ran, the whole history of both files
    // arrives in this one.
    for (const auto& s : h.seen) EXPECT_EQ(s.frame, completedAt) << s.kind << " " << s.name;
    ExpectGroupDownloaded();
}

// Plants the first third of the page as a temporary file and checks how the update continues from
// it. With one retry allowed, a case may fail once and must then succeed, with its fault still
// set.
TEST_F(DownloaderFaults, ResumesAPartialFileOnlyWhenTheServerAnswersTheRange) {
    struct Case {
        const char* label;
        Fault fault;
        bool corruptPrefix;
        int failures;  // before the file arrives
    };
    for (const Case c : {Case{"range honoured", Fault::None, false, 0},
                         Case{"range ignored: starts over", Fault::IgnoreRange, false, 0},
                         Case{"wrong range: refused, then starts over", Fault::BadRange, false, 1},
                         Case{"torn prefix: hash fails, then starts over", Fault::None, true, 1}}) {
        SCOPED_TRACE(c.label);
        server.SetFault(c.fault);
        std::string prefix = page.substr(0, page.size() / 3);
        // Flips one bit and keeps the length, so the range request looks the same and just the
        // hash of the whole file can show the damage.
        if (c.corruptPrefix) prefix[10] = static_cast<char>(prefix[10] ^ 1);
        WriteFile(h.Cached(kPage + ".download"), prefix);
        // The server's list of ranges grows over the passes; its size now is the index of this
        // pass's first range request.
        const auto before = server.Ranges(kPage).size();
        h.seen.clear();

        EXPECT_EQ(h.UpdateGroup(kGroup), std::optional<bool>(true));
        EXPECT_EQ(h.Count('F'), c.failures) << h.Failures();
        const auto ranges = server.Ranges(kPage);
        ASSERT_GT(ranges.size(), before) << "the partial file was resumed with a range request";
        // The prefix is 49152 / 3 = 16384 bytes, so the request must read bytes=16384-.
        EXPECT_EQ(ranges[before], "bytes=" + std::to_string(prefix.size()) + "-");
        ExpectGroupDownloaded();
        ASSERT_TRUE(h.resources.DeleteResourceGroup(kGroup));
    }
}

TEST_F(DownloaderFaults, NamesThatLeaveTheCacheAreNeverDownloaded) {
    // A step up, an absolute path, and a step up hidden behind a folder: from the cache,
    // a/../../x.png ends beside it, not inside. The group must complete as failed without a
    // request reaching the server.
    for (const char* bad : {"../outside.png", "/tmp/absolute.png", "a/../../x.png"}) {
        SCOPED_TRACE(bad);
        h.resources.SetVersionList(VersionList(11, {Listed(bad, "Evil", "x")}));
        EXPECT_EQ(h.UpdateGroup("Evil"), std::optional<bool>(false));
        EXPECT_EQ(server.Hits(bad), 0);
        EXPECT_FALSE(fs::exists(dir / "outside.png"));
        EXPECT_FALSE(fs::exists("/tmp/absolute.png"));
    }
}

// ---- the version list

class VersionListDownload : public DownloaderFaults {
protected:
    // Serves a version 12 list, plain and zipped, while the base fixture has version 10 in use.
    // Listed serves here just to compute a CRC-32, so the names passed to it do not matter.
    VersionListDownload() {
        const VersionList next(12, {Listed(kPage, kGroup, page)});
        plain = next.ToJson();
        zipped = framework::GZip::Compress(plain);
        server.Put("versionlist.json", plain);
        server.Put("versionlist.json.gz", zipped);
        info.length = static_cast<int>(plain.size());
        info.hashCode = Listed("v", "g", plain).hash;
        info.zipLength = static_cast<int>(zipped.size());
        info.zipHashCode = Listed("v", "g", zipped).hash;
    }

    // Runs the update; the error message on failure, nullopt on success.
    std::optional<std::string> Update(const VersionListInfo& with) {
        std::optional<std::string> error;
        bool done = false;
        framework::UpdateVersionListCallbacks callbacks;
        callbacks.success = [&](const std::string& path, const std::string& uri) {
            EXPECT_TRUE(fs::exists(path));
            EXPECT_EQ(uri.rfind(server.Prefix(), 0), 0u) << uri;
            done = true;
        };
        callbacks.failure = [&](const std::string&, const std::string& message) {
            error = message;
            done = true;
        };
        h.resources.UpdateVersionList(with, std::move(callbacks));
        // After a timeout error is still nullopt, the same as on success, so this expectation is
        // what marks a hang as a failure.
        EXPECT_TRUE(h.PumpUntil([&] { return done; }));
        return error;
    }

    std::string plain, zipped;
    VersionListInfo info;
};

TEST_F(VersionListDownload, ComesPlainOrZippedAndIsChecked) {
    VersionListInfo plainOnly = info;
    // A zip length of 0 selects the plain file; the single hit on the zipped one, counted at the
    // end, confirms that this first update did not fetch it.
    plainOnly.zipLength = 0;
    EXPECT_EQ(Update(plainOnly), std::nullopt);
    EXPECT_TRUE(h.resources.IsVersionListCurrent(12));
    EXPECT_EQ(ReadFile(dir / "cache" / "versionlist.json"), plain);

    // Back to an older list, so that version 12 can become current again only through the zipped
    // download.
    h.resources.SetVersionList(VersionList(10, {}));
    EXPECT_EQ(Update(info), std::nullopt);
    EXPECT_TRUE(h.resources.IsVersionListCurrent(12));
    EXPECT_EQ(server.Hits("versionlist.json.gz"), 1);
}

// Each case breaks one thing: an expected hash or length that differs from good content, or served
// content that is itself unusable. In each, version 10 must stay in use and no list may appear in
// the cache.
TEST_F(VersionListDownload, ABadListIsRefusedAndTheListInUseKept) {
    auto badNames = [](const std::string& name) {
        return VersionList(13, {Listed(name, "G", "x")}).ToJson();
    };
    struct Case {
        const char* label;
        std::string served;  // as versionlist.json; empty: the good list
        std::function<void(VersionListInfo&)> change;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"zip hash differs", "", [](VersionListInfo& i) { i.zipHashCode ^= 1; }, "CRC-32"},
        {"unzipped hash differs", "", [](VersionListInfo& i) { i.hashCode ^= 1; }, "unzipped"},
        {"plain length differs", "",
         [](VersionListInfo& i) {
             i.zipLength = 0;
             i.length += 1;
         },
         "declares"},
        {"names ../", badNames("../escape.png"), {}, "invalid name"},
        {"names an absolute path", badNames("/etc/passwd"), {}, "invalid name"},
        {"not JSON", "{not json", {}, "not a JSON object"},
        {"missing", "-", {}, "HTTP status 404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        VersionListInfo with = info;
        if (!c.served.empty()) {
            // The dash stands for a list that is not there: the prefix is moved to a folder where
            // nothing was put, so the request ends in 404 before any length or hash is compared.
            const std::string served = c.served == "-" ? std::string() : c.served;
            const std::string name = c.served == "-" ? "nothing.json" : "versionlist.json";
            server.Put(name, served);
            // Length and hash are those of the served text itself, so the transfer checks pass and
            // the refusal has to come from reading the list.
            with = VersionListInfo{static_cast<int>(c.served.size()),
                                   Listed("v", "g", c.served).hash, 0, 0};
            if (c.served == "-") h.resources.SetUpdatePrefixUri(server.Prefix() + "/missing");
        }
        // Cases without a change hold an empty std::function, and calling one would throw.
        if (c.change) c.change(with);
        const auto error = Update(with);
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(c.error), std::string::npos) << *error;
        EXPECT_TRUE(h.resources.IsVersionListCurrent(10)) << "the list in use stays";
        EXPECT_FALSE(fs::exists(dir / "cache" / "versionlist.json"));
        EXPECT_FALSE(fs::exists(dir / "escape.png"));
        // Undoes the case's server content and prefix, as the next case may rely on the good list
        // at the usual place.
        server.Put("versionlist.json", plain);
        h.resources.SetUpdatePrefixUri(server.Prefix());
    }
}

}  // namespace
