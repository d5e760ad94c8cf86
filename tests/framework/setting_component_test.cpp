#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "framework/SettingComponent.h"

namespace {

namespace fs = std::filesystem;
using framework::SettingComponent;

struct Record {
    std::vector<int> StageList;
    long long CreateTime = 0;
    float Progess = 0.0f;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(Record, StageList, CreateTime, Progess)
};

class SettingComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("pictavo-settings-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path File() const { return folder / "settings.json"; }
    std::vector<std::string> Aside() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.find(".corrupt-") != std::string::npos) names.push_back(name);
        }
        return names;
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    fs::path folder;
};

TEST_F(SettingComponentTest, TypedValuesSurviveSaveAndLoadExactly) {
    engine::LogCapture log;
    {
        SettingComponent store(folder);
        EXPECT_TRUE(log.Contains("first run"));
        store.SetBool("Vibrate", true);
        store.SetInt("Level_3_Like", -12);
        store.SetFloat("Setting.MusicVolume", 0.7f);
        store.SetFloat("Tiny", 1.17549435e-38f);
        store.SetString("Setting.Language", "ChineseSimplified");
        store.SetObject("PlayerData", Record{{1, 2, 3}, 1700000000123LL, 0.333333343f});
        ASSERT_TRUE(store.Save());
    }
    SettingComponent store(folder);
    EXPECT_EQ(store.Count(), 6u);
    EXPECT_TRUE(store.GetBool("Vibrate"));
    EXPECT_EQ(store.GetInt("Level_3_Like"), -12);
    EXPECT_EQ(store.GetFloat("Setting.MusicVolume"), 0.7f);
    EXPECT_EQ(store.GetFloat("Tiny"), 1.17549435e-38f);
    EXPECT_EQ(store.GetString("Setting.Language"), "ChineseSimplified");
    auto record = store.GetObject<Record>("PlayerData");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->StageList, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(record->CreateTime, 1700000000123LL);
    EXPECT_EQ(record->Progess, 0.333333343f);
    // Defaults for missing values; wrong types answer the default with a warning.
    EXPECT_TRUE(store.GetBool("Setting.MusicMuted", true));
    EXPECT_EQ(store.GetInt("Setting.Language", 5), 5);
    EXPECT_TRUE(log.Contains("Setting 'Setting.Language' is stored as string, not int"));
    EXPECT_EQ(store.GetFloat("Level_3_Like"), -12.0f);  // an int reads as float
    EXPECT_FALSE(store.GetObject<Record>("Setting.Language"));
    EXPECT_TRUE(store.RemoveSetting("Vibrate"));
    EXPECT_FALSE(store.HasSetting("Vibrate"));
    store.RemoveAllSettings();
    EXPECT_EQ(store.Count(), 0u);
}

TEST_F(SettingComponentTest, SaveKeepsThePreviousGoodCopyAndLeavesNoTemporaryFile) {
    SettingComponent store(folder);
    store.SetInt("Count", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(fs::exists(folder / "settings.json.bak"));
    store.SetInt("Count", 2);
    ASSERT_TRUE(store.Save());
    SettingComponent backup(folder, "settings.json.bak");
    EXPECT_EQ(backup.GetInt("Count"), 1);
    EXPECT_FALSE(fs::exists(folder / "settings.json.tmp"));
}

TEST_F(SettingComponentTest, TornOrCorruptFileIsKeptAsideAndTheLastGoodCopyLoads) {
    {
        SettingComponent store(folder);
        store.SetString("PlayerData", std::string(2000, 'x'));
        store.SetInt("Count", 1);
        ASSERT_TRUE(store.Save());
        store.SetInt("Count", 2);
        ASSERT_TRUE(store.Save());  // .bak holds Count 1, main Count 2
    }
    const std::string good = Read(File());
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string flipped = good;
    flipped[flipped.find("\"Count\":2") + 8] = '7';  // valid JSON, wrong checksum
    // Files without a checksum, as an older build or a hand edit leaves them.
    auto unsigned_ = [](const std::string& values, const std::string& head = "\"version\":1") {
        return "{\"format\":\"pictavo-settings\"," + head + ",\"values\":" + values + "}";
    };
    const std::vector<Case> cases = {
        {"torn", good.substr(0, good.size() / 2)},
        {"empty", ""},
        {"flipped", flipped},
        {"garbage", "\x01\x02 not json"},
        {"beyond double", unsigned_("{\"Count\":1e400}")},
        {"deep", unsigned_("{\"Deep\":" + std::string(65000, '[') + std::string(65000, ']') + "}")},
        {"repeated key", unsigned_("{\"Count\":1,\"Count\":5}")},
        {"wrapped version", unsigned_("{\"Count\":5}", "\"version\":4294967297")},
        {"format of another type", "{\"format\":5,\"version\":1,\"values\":{}}"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::copy_file(folder / "settings.json.bak", folder / "keep.bak",
                      fs::copy_options::overwrite_existing);
        Write(File(), c.bytes);
        engine::LogCapture log;
        SettingComponent store(folder);
        EXPECT_TRUE(log.Contains("settings.json'")) << "the error names the file";
        EXPECT_TRUE(log.Contains("kept aside"));
        EXPECT_EQ(store.GetInt("Count"), 1);  // the last good copy
        EXPECT_EQ(store.GetString("PlayerData").size(), 2000u);
        // The next save writes a good main file and leaves the backup alone.
        store.SetInt("Count", 3);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(SettingComponent(folder).GetInt("Count"), 3);
        EXPECT_EQ(SettingComponent(folder, "settings.json.bak").GetInt("Count"), 1);
        fs::copy_file(folder / "keep.bak", folder / "settings.json.bak",
                      fs::copy_options::overwrite_existing);
    }
    EXPECT_EQ(Aside().size(), cases.size());
}

TEST_F(SettingComponentTest, NumbersOutOfTheTypesRangeAnswerTheDefault) {
    fs::create_directories(folder);
    Write(File(), R"({"format":"pictavo-settings","version":1,"values":{
        "Max":18446744073709551615,"Wrap":4294967297,"Huge":1e300,"Ok":7,"Half":0.5}})");
    engine::LogCapture log;
    SettingComponent store(folder);
    EXPECT_EQ(store.GetInt("Max", 3), 3);
    EXPECT_EQ(store.GetInt("Wrap", 3), 3);
    EXPECT_TRUE(log.Contains("Setting 'Wrap' is out of the int range"));
    EXPECT_EQ(store.GetFloat("Huge", 2.0f), 2.0f);
    EXPECT_TRUE(log.Contains("Setting 'Huge' is out of the float range"));
    EXPECT_EQ(store.GetInt("Ok"), 7);
    EXPECT_EQ(store.GetFloat("Half"), 0.5f);
}

TEST_F(SettingComponentTest, NoGoodCopyLeavesMemoryAloneAndMissingMainUsesBackup) {
    fs::create_directories(folder);
    Write(File(), "{\"format\":\"pictavo-settings\"");
    engine::LogCapture log;
    SettingComponent store;
    store.SetStoragePath(folder);
    store.SetInt("InMemory", 9);
    EXPECT_FALSE(store.Load());
    EXPECT_EQ(store.GetInt("InMemory"), 9);
    EXPECT_TRUE(log.Contains("No good copy"));

    ASSERT_TRUE(store.Save());
    store.SetInt("InMemory", 10);
    ASSERT_TRUE(store.Save());  // .bak = 9
    fs::remove(File());         // a crash between the two renames of an older writer
    SettingComponent recovered(folder);
    EXPECT_EQ(recovered.GetInt("InMemory"), 9);
    EXPECT_TRUE(log.Contains("last good settings copy"));
}

TEST_F(SettingComponentTest, BackgroundSavesCollapseAndInterleaveWithSynchronousSaves) {
    {
        SettingComponent store(folder);
        for (int i = 1; i <= 50; ++i) {
            store.SetInt("Count", i);
            ASSERT_TRUE(store.SaveInBackground());
        }
        EXPECT_FALSE(store.Dirty());
        store.SetString("Setting.Language", "Russian");
        ASSERT_TRUE(store.Save());  // waits for the writer, then writes itself
        store.SetInt("Count", 51);
        ASSERT_TRUE(store.SaveInBackground());
        store.WaitForBackgroundSave();
        EXPECT_EQ(SettingComponent(folder).GetInt("Count"), 51);
        store.SetInt("Count", 52);
        store.SaveInBackground();
    }  // destruction finishes the queued write
    SettingComponent reloaded(folder);
    EXPECT_EQ(reloaded.GetInt("Count"), 52);
    EXPECT_EQ(reloaded.GetString("Setting.Language"), "Russian");
    EXPECT_FALSE(fs::exists(folder / "settings.json.tmp"));
}

// A frame that saves while the disk is busy with the previous write does not wait for it,
// and the file ends with the newest values. The busy disk is a FIFO in place of the
// temporary file: the writer blocks opening it until the test reads it.
TEST_F(SettingComponentTest, ABackgroundSaveNeverWaitsForAWriteUnderWay) {
    SettingComponent store(folder);
    store.SetInt("Count", 0);
    ASSERT_TRUE(store.Save());
    const fs::path fifo = folder / "settings.json.tmp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    store.SetInt("Count", 1);
    ASSERT_TRUE(store.SaveInBackground());
    while (!store.BackgroundWriteUnderWay()) std::this_thread::yield();

    auto frames = std::async(std::launch::async, [&store] {
        for (int i = 2; i <= 5; ++i) {
            store.SetInt("Count", i);
            store.SaveInBackground();
        }
    });
    // Only a hang guard: the saves return at once unless they wait for the stuck write.
    const bool returned = frames.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    EXPECT_TRUE(returned) << "a background save waited for the write under way";
    // Let the stuck write through (a FIFO cannot be flushed, so it fails and is retried).
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    char buffer[4096];
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
    ::close(fd);
    frames.get();
    store.WaitForBackgroundSave();
    if (store.Dirty()) {
        ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(SettingComponent(folder).GetInt("Count"), 5);
}

// A deferred value: a snapshot of text, made on whichever thread writes the file; every
// text it makes is logged, so a test sees which snapshots the writer wrote, in order.
class Snapshot final : public SettingComponent::DeferredString {
public:
    Snapshot(std::string text, std::vector<std::string>* made, std::mutex* mutex)
        : m_Text(std::move(text)), m_Made(made), m_Mutex(mutex) {}
    void AppendTo(std::string& out) const override {
        if (m_Made != nullptr) {
            std::lock_guard lock(*m_Mutex);
            m_Made->push_back(m_Text);
        }
        out += m_Text;
    }
    bool SameAs(const DeferredString& other) const override {
        const auto* snapshot = dynamic_cast<const Snapshot*>(&other);
        return snapshot != nullptr && snapshot->m_Text == m_Text;
    }

private:
    const std::string m_Text;
    std::vector<std::string>* m_Made;
    std::mutex* m_Mutex;
};

SettingComponent::DeferredStringPtr Deferred(std::string text,
                                             std::vector<std::string>* made = nullptr,
                                             std::mutex* mutex = nullptr) {
    return std::make_shared<Snapshot>(std::move(text), made, mutex);
}

// A deferred value is the string it makes: in the file, byte for byte and in its place
// among the others, and to every reader; an unchanged one leaves the store clean.
TEST_F(SettingComponentTest, ADeferredValueIsStoredExactlyAsThePlainStringItMakes) {
    const std::string record = "{\"StageList\":[{\"StageId\":1}],\"Name\":\"\\u00e9\\n\"}";
    std::string plainBytes;
    {
        SettingComponent plain(folder / "plain");
        plain.SetString("A", "first");
        plain.SetString("PlayerData", record);
        plain.SetInt("B", 2);
        ASSERT_TRUE(plain.Save());
        plainBytes = Read(folder / "plain" / "settings.json");
    }
    SettingComponent store(folder);
    store.SetString("A", "first");
    store.SetString("PlayerData", "an older text");
    store.SetInt("B", 2);
    store.SetDeferredString("PlayerData", Deferred(record));
    EXPECT_EQ(store.Serialize(), plainBytes);
    ASSERT_TRUE(store.SaveInBackground());
    store.WaitForBackgroundSave();
    EXPECT_EQ(Read(File()), plainBytes);
    EXPECT_EQ(SettingComponent(folder).GetString("PlayerData"), record);

    store.SetDeferredString("PlayerData", Deferred(record));
    EXPECT_FALSE(store.Dirty());
    EXPECT_EQ(store.GetString("PlayerData"), record);  // read: now a plain string again
    EXPECT_EQ(store.Serialize(), plainBytes);
    store.SetString("PlayerData", record);
    EXPECT_FALSE(store.Dirty());
    store.SetDeferredString("PlayerData", Deferred("{}"));
    store.SetString("PlayerData", record);  // a plain string in place of a deferred one
    EXPECT_EQ(store.GetString("PlayerData"), record);
    EXPECT_EQ(store.Serialize(), plainBytes);
    ASSERT_TRUE(store.RemoveSetting("PlayerData"));
    store.SetDeferredString("PlayerData", Deferred("{}"));
    ASSERT_TRUE(store.Save());
    const SettingComponent reread(folder);
    EXPECT_EQ(reread.GetAllSettingNames(), (std::vector<std::string>{"A", "B", "PlayerData"}));
    EXPECT_EQ(reread.GetString("PlayerData"), "{}");
}

// Deferred saves queued while the writer is stuck collapse into the newest: the writer
// makes the text of the snapshot under way and then of the newest only, never of an older
// one after a newer, and the file ends with the newest.
TEST_F(SettingComponentTest, DeferredSavesQueuedDuringAWriteKeepOnlyTheNewestInOrder) {
    std::vector<std::string> made;
    std::mutex mutex;
    SettingComponent store(folder);
    store.SetInt("Count", 0);
    ASSERT_TRUE(store.Save());
    const fs::path fifo = folder / "settings.json.tmp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    store.SetDeferredString("Record", Deferred("1", &made, &mutex));
    ASSERT_TRUE(store.SaveInBackground());
    while (!store.BackgroundWriteUnderWay()) std::this_thread::yield();
    for (int i = 2; i <= 5; ++i) {
        store.SetDeferredString("Record", Deferred(std::to_string(i), &made, &mutex));
        ASSERT_TRUE(store.SaveInBackground());
    }
    const int fd = ::open(fifo.c_str(), O_RDONLY);  // the stuck write fails (a FIFO)
    ASSERT_GE(fd, 0);
    char buffer[4096];
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
    ::close(fd);
    store.WaitForBackgroundSave();
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(made, (std::vector<std::string>{"1", "5"}));
    }
    EXPECT_FALSE(store.Dirty());
    EXPECT_EQ(SettingComponent(folder).GetString("Record"), "5");
}

// A folder that cannot be written makes every save fail the same way: one error line and one
// notice for the whole run of failures, whether the saves are synchronous or in the
// background; a save that works again ends the run.
TEST_F(SettingComponentTest, AnUnwritableFolderIsReportedOncePerRunOfFailures) {
    struct Case {
        const char* what;
        fs::path dir;
        bool needsNonRoot;
    };
    const Case cases[] = {
        {"a file in place of the folder", folder / "data", false},
        {"a folder under /proc", "/proc/pictavo-no-such-folder/data", false},
        {"a read-only folder", folder / "readonly", true},
    };
    fs::create_directories(folder);
    Write(folder / "data", "not a folder");
    fs::create_directories(folder / "readonly");
    fs::permissions(folder / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // As root the permission bits do not stop a write.
        if (c.needsNonRoot && ::geteuid() == 0) continue;
        engine::LogCapture log(engine::LogLevel::Error);
        std::vector<std::string> notices;
        SettingComponent store(c.dir);
        store.SetSaveFailureHandler([&](const std::string& reason) { notices.push_back(reason); });
        for (int i = 0; i < 3; ++i) {
            store.SetInt("Count", i);
            EXPECT_FALSE(store.Save());
            store.SetInt("Count", 10 + i);
            store.SaveInBackground();
            store.WaitForBackgroundSave();
            store.Update(engine::FrameTime{});
        }
        EXPECT_TRUE(store.SaveFailing());
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_FALSE(notices[0].empty());
        std::size_t errors = 0;
        for (const auto& line : log.Lines())
            errors += line.text.find("save settings") != std::string::npos;
        EXPECT_EQ(errors, 1u);
        EXPECT_TRUE(store.Dirty());  // nothing the player did is forgotten in memory
    }
    fs::permissions(folder / "readonly", fs::perms::owner_all);

    // The file makes way for a folder: saving works again, and a new failure is told anew.
    std::vector<std::string> notices;
    fs::remove(folder / "data");
    fs::create_directories(folder / "data");
    SettingComponent store(folder / "data");
    store.SetSaveFailureHandler([&](const std::string& reason) { notices.push_back(reason); });
    fs::remove_all(folder / "data");
    Write(folder / "data", "in the way again");
    store.SetInt("Count", 1);
    EXPECT_FALSE(store.Save());
    fs::remove(folder / "data");
    fs::create_directories(folder / "data");
    engine::LogCapture log;
    store.SetInt("Count", 2);
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.SaveFailing());
    EXPECT_TRUE(log.Contains("saved again"));
    fs::remove_all(folder / "data");
    Write(folder / "data", "and again");
    store.SetInt("Count", 3);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(notices.size(), 2u);
    fs::remove(folder / "data");
}

}  // namespace
