// The order in which downloaded files become durable: the download record may name a file
// only after the file's bytes were flushed and after the folder holding it was flushed with
// the file under its real name, so that after a power cut the record never vouches for a
// file that is not on the disk. Watched through the flushes themselves.

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>

#include "engine/Log.h"
#include "framework/AtomicFile.h"
#include "framework/DownloadRecord.h"
#include "network/download_harness.h"

using framework::VersionList;
using namespace network_test;

namespace {

// What the flushes showed: each file's bytes durable, each file's name durable, and every
// record write that named a file before both were.
class FlushWatch {
public:
    FlushWatch(fs::path cache, std::vector<std::string> names)
        : m_Cache(std::move(cache)), m_Names(std::move(names)) {
        framework::AtomicFile::SetSyncObserver([this](const fs::path& path) { Saw(path); });
    }
    ~FlushWatch() { framework::AtomicFile::SetSyncObserver({}); }

    std::vector<std::string> Early() const {
        std::lock_guard lock(m_Mutex);
        return m_Early;
    }
    int RecordWrites() const {
        std::lock_guard lock(m_Mutex);
        return m_RecordWrites;
    }

private:
    void Saw(const fs::path& path) {
        std::lock_guard lock(m_Mutex);
        const fs::path recordTemp =
            fs::path(m_Cache / framework::DownloadRecord::kFileName).concat(".tmp");
        if (path == recordTemp) {
            ++m_RecordWrites;
            std::string error;
            const auto entries = framework::DownloadRecord::Parse(ReadFile(path), error);
            ASSERT_TRUE(entries) << error;
            for (const auto& [name, entry] : *entries) {
                if (!m_Bytes.count(name) || !m_Named.count(name)) {
                    m_Early.push_back(name + (m_Bytes.count(name) ? " (name)" : " (bytes)"));
                }
            }
            return;
        }
        for (const auto& name : m_Names) {
            const fs::path target = m_Cache / name;
            if (path == target || path == fs::path(target).concat(".download")) {
                m_Bytes.insert(name);
            }
            // A folder flushed while the file is there under its real name.
            if (path == target.parent_path() && fs::exists(target)) m_Named.insert(name);
        }
    }

    fs::path m_Cache;
    std::vector<std::string> m_Names;
    mutable std::mutex m_Mutex;
    std::set<std::string> m_Bytes, m_Named;
    std::vector<std::string> m_Early;
    int m_RecordWrites = 0;
};

TEST(DownloadDurability, TheRecordNamesOnlyFilesWhoseBytesAndNamesAreDurable) {
    engine::Log::SetConsoleEnabled(false);
    const fs::path dir = TempDir("dl-durable");
    // Two folders and more files than run at once, so that files settle together.
    std::map<std::string, std::string> files;
    std::vector<VersionList::File> listed;
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) {
        const std::string name = std::string(i % 2 ? "Assets/Stage/" : "Assets/Daily/") +
                                 "Picture_" + std::to_string(i) + ".png";
        files[name] = Pattern(20 * 1024 + static_cast<std::size_t>(i) * 1000, 30u + i);
        WriteFile(dir / "server" / name, files[name]);
        listed.push_back(Listed(name, "GameStage_30", files[name]));
        names.push_back(name);
    }
    struct Case {
        const char* label;
        // What an earlier run left in the cache for the first two files.
        std::function<void(const fs::path& cache)> leftOver;
    };
    const Case cases[] = {
        {"a fresh cache", [](const fs::path&) {}},
        {"good copies under their real names that the record does not name",
         [&](const fs::path& cache) {
             for (int i = 0; i < 2; ++i) WriteFile(cache / names[i], files[names[i]]);
         }},
        {"complete temporary files a crash kept from being moved into place",
         [&](const fs::path& cache) {
             for (int i = 0; i < 2; ++i) {
                 WriteFile(fs::path(cache / names[i]).concat(".download"), files[names[i]]);
             }
         }},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path cache = dir / ("cache" + std::to_string(run++));
        c.leftOver(cache);
        FlushWatch watch(cache, names);
        {
            Harness h(cache);
            h.resources.SetVersionList(VersionList(30, listed));
            h.resources.SetUpdatePrefixUri((dir / "server").string());
            EXPECT_EQ(h.UpdateGroup("GameStage_30"), std::optional<bool>(true));
            EXPECT_EQ(h.Count('F'), 0) << h.Failures();
            EXPECT_EQ(h.Count('D'), static_cast<int>(files.size()));
        }
        EXPECT_EQ(watch.Early(), std::vector<std::string>{})
            << "the record named files before they were durable";
        EXPECT_GE(watch.RecordWrites(), 1);
        framework::DownloadRecord onDisk(cache / framework::DownloadRecord::kFileName);
        onDisk.Load();
        for (const auto& f : listed) {
            EXPECT_TRUE(onDisk.Vouches(f.name, f.length, f.hash)) << f.name;
            EXPECT_EQ(ReadFile(cache / f.name), files[f.name]) << f.name;
            EXPECT_FALSE(fs::exists(fs::path(cache / f.name).concat(".download"))) << f.name;
        }
    }
    engine::Log::SetConsoleEnabled(true);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
