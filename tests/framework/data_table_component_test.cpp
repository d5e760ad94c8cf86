/*
 * Exercises the loading of row tables from text and binary bytes, with the files held in memory. A
 * test puts bytes into the fake reader, creates a table and calls ReadData, which leaves a pending
 * request. Deliver then answers the requests and runs the event queue, so the outcome of a load
 * reaches the fixture's two subscribers, which write it as one string into results. Tests that
 * load more than once clear results in between, because the fixture keeps appending to it.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "fake_asset_reader.h"
#include "framework/DataRowBinaryWriter.h"
#include "framework/DataTableComponent.h"
#include "framework/EventSystem.h"
#include "framework/LoadDataTableFailureEventArgs.h"
#include "framework/LoadDataTableSuccessEventArgs.h"
#include "test_rows.h"

namespace {

using framework::DataRowBinaryWriter;
using framework::DataRowRegistry;
using framework::DataTableComponent;
using framework::EventSystem;
using framework::GameEventArgs;
using framework::LoadDataTableFailureEventArgs;
using framework::LoadDataTableSuccessEventArgs;
using framework_test::FakeAssetReader;
using framework_test::TestSceneRow;
using framework_test::TestSoundRow;

// The tests reach the same table by this string and by its row type, so it has to be the name that
// SetUp registers for TestSceneRow.
constexpr const char* kSceneClass = "QK.Main.QKSceneInfo";
constexpr const char* kSoundClass = "QK.Main.QKSoundInfo";

// Builds a binary table in memory. Each pair becomes a row body of id, asset name and id times
// ten, which AppendFramedRow adds to the table. The third value is derived from the id so that a
// mix-up of columns shows: row 300 must read back 3000.
std::string SceneBytes(const std::vector<std::pair<int, std::string>>& rows) {
    std::vector<std::uint8_t> table;
    for (const auto& [id, asset] : rows) {
        DataRowBinaryWriter row;
        row.Write7BitEncodedInt(id);
        row.WriteString(asset);
        row.Write7BitEncodedInt(id * 10);
        DataRowBinaryWriter::AppendFramedRow(table, row.Bytes());
    }
    return std::string(table.begin(), table.end());
}

// Connects a table component to the fake reader and records outcomes as "ok asset userdata" or
// "fail asset userdata: message".
class DataTableComponentTest : public ::testing::Test {
protected:
    // The registry is reached through static calls and SetUp runs before each test, so registering
    // the same class name again must be harmless.
    void SetUp() override {
        DataRowRegistry::Register<TestSceneRow>(kSceneClass);
        DataRowRegistry::Register<TestSoundRow>(kSoundClass);
        events.Subscribe(LoadDataTableSuccessEventArgs::EventId,
                         [this](const void*, const GameEventArgs& e) {
                             const auto& s = static_cast<const LoadDataTableSuccessEventArgs&>(e);
                             // any_cast throws when the user data is not a std::string. Loads
                             // whose event is delivered here therefore pass std::string
                             // explicitly; a bare literal would be stored as const char*.
                             results.push_back("ok " + s.DataTableAssetName + " " +
                                               std::any_cast<std::string>(s.UserData));
                         });
        events.Subscribe(
            LoadDataTableFailureEventArgs::EventId, [this](const void*, const GameEventArgs& e) {
                const auto& f = static_cast<const LoadDataTableFailureEventArgs&>(e);
                results.push_back("fail " + f.DataTableAssetName + " " +
                                  std::any_cast<std::string>(f.UserData) + ": " + f.ErrorMessage);
            });
    }
    // Answering the files queues the success or failure events, and the update after it hands them
    // to the subscribers. In the reverse order the events would stay queued until a later call.
    void Deliver() {
        files.DeliverAll();
        events.Update(engine::FrameTime{});
    }

    EventSystem events;
    FakeAssetReader files;
    // Must stay below events and files: it is built from both, and the reader function it receives
    // keeps a pointer to files.
    DataTableComponent tables{events, files.Reader()};
    std::vector<std::string> results;
};

TEST_F(DataTableComponentTest, ReadsTextTablesSkippingCommentsAndReportsUserData) {
    // Covers a byte order mark, two comment lines, both line endings and a blank last line. Cells
    // are split at tabs: cell 0 is the comment marker, 1 the id, 2 a remark, 3 the asset name and
    // 4 the music id. The quotes around Forest are dropped and the extra cell after 4 is ignored.
    files.files["Scene.txt"] =
        "\xEF\xBB\xBF#\tSceneInfo\n#\tId\t\tAssetName\tBackgroundMusicId\r\n"
        "\t7\ta remark\t\"Forest\"\t3\r\n"
        "\t8\t\tBeach\t4\textra cell\n\n";
    auto* table = tables.CreateDataTable(kSceneClass);
    ASSERT_NE(table, nullptr);
    tables.ReadData(table, "Scene.txt", 100, std::string("preload"));
    ASSERT_EQ(files.pending.size(), 1u);
    EXPECT_EQ(files.pending[0].priority, 100);
    Deliver();
    ASSERT_EQ(results, (std::vector<std::string>{"ok Scene.txt preload"}));

    auto* typed = tables.GetDataTable<TestSceneRow>();
    // A table created by class name without a sub-name is the one the typed lookup returns, as the
    // same object.
    ASSERT_EQ(typed, table);
    ASSERT_EQ(typed->Count(), 2u);
    EXPECT_EQ(typed->GetDataRow(7)->AssetName, "Forest");
    EXPECT_EQ(typed->GetDataRow(7)->BackgroundMusicId, 3);
    EXPECT_EQ(typed->GetDataRow(9), nullptr);
    EXPECT_EQ(typed->GetDataRow([](const TestSceneRow& r) { return r.AssetName == "Beach"; })->Id(),
              8);
    EXPECT_EQ(typed->GetAllDataRows().front()->Id(), 7);  // file order
}

TEST_F(DataTableComponentTest, ReadsBinaryTablesFramedByLength) {
    // The ids test the variable-length integer: 300 needs two bytes, and -1 must come back
    // negative. The accented name takes more bytes than it has characters, and the last row has an
    // empty string.
    files.files["Scene.bytes"] = SceneBytes({{300, "Forest"}, {-1, "Négatif"}, {2, ""}});
    auto* table = tables.CreateDataTable<TestSceneRow>("Night");
    tables.ReadData(table, "Scene.bytes", 0, std::string("t"));
    Deliver();
    ASSERT_EQ(results, (std::vector<std::string>{"ok Scene.bytes t"}));
    EXPECT_EQ(table->Name(), std::string(kSceneClass) + ".Night");
    EXPECT_EQ(table->GetDataRow(300)->BackgroundMusicId, 3000);
    EXPECT_EQ(table->GetDataRow(-1)->AssetName, "Négatif");
    EXPECT_EQ(tables.GetDataTable<TestSceneRow>(), nullptr);  // only under its sub-name
    EXPECT_TRUE(tables.HasDataTable(kSceneClass, "Night"));
}

TEST_F(DataTableComponentTest, MalformedTablesFailWholeAndKeepNoPartialRows) {
    std::string tornBinary = SceneBytes({{1, "A"}, {2, "Beach"}});
    // Removes the end of the second row, so its frame announces more bytes than are left while the
    // first row is still whole.
    tornBinary.resize(tornBinary.size() - 3);
    std::string badSeventhBit = SceneBytes({{1, "A"}});
    // A 32-bit integer fits into five groups of seven bits. Here the fifth byte still has its
    // continuation bit set, so the number is refused before the sixth byte could end it.
    badSeventhBit += std::string("\xFF\xFF\xFF\xFF\xFF\x01", 6);
    struct Case {
        const char* asset;
        std::string bytes;
        const char* reason;
    };
    // Cells count from zero: the short row has an empty cell 0, id, remark and name, so cell 4 is
    // the first one absent. In the first three text and binary cases with two rows, a good row
    // precedes the bad one, which is what makes the empty table at the end meaningful.
    const std::vector<Case> cases = {
        {"BadCell.txt", "\t1\t\tA\t3\n\t2\t\tB\tthree\n", "at line 2"},
        {"ShortRow.txt", "\t1\t\tA\n", "Cell 4 is missing"},
        {"Duplicate.txt", "\t5\t\tA\t1\n\t5\t\tB\t2\n", "Already exist '5'"},
        {"Torn.bytes", tornBinary, "only"},
        {"Seventh.bytes", badSeventhBit, "7 bit encoded int is invalid."},
    };
    engine::LogCapture log;
    for (const Case& c : cases) files.files[c.asset] = c.bytes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asset);
        results.clear();
        // The asset name doubles as the sub-name, since a second table of the same row type and
        // name would be refused.
        auto* table = tables.CreateDataTable<TestSceneRow>(c.asset);
        tables.ReadData(table, c.asset, 0, std::string("u"));
        Deliver();
        ASSERT_EQ(results.size(), 1u);
        // rfind with position 0 tests for a prefix, so the message must begin with the asset and
        // its user data.
        EXPECT_EQ(results[0].rfind(std::string("fail ") + c.asset + " u: ", 0), 0u) << results[0];
        EXPECT_NE(results[0].find(c.reason), std::string::npos) << results[0];
        EXPECT_EQ(table->Count(), 0u);
    }
    EXPECT_TRUE(log.Contains("Load data table 'BadCell.txt' failure"));
}

TEST_F(DataTableComponentTest, RowRefusalMissingAssetAndUnknownClass) {
    files.files["Sound.txt"] = "\t1\t\t0.5\tTrue\t1,2|3\n";
    auto* sound = tables.CreateDataTable(kSoundClass);
    tables.ReadData(sound, "Sound.txt", 0, std::any(false));  // the row returns false
    results.clear();
    // Answers the file without running the event queue, because the fixture's subscriber would
    // throw on a bool.
    files.DeliverAll();
    EXPECT_EQ(sound->Count(), 0u);
    events.Shutdown();  // the user data is not a string here; drop the event

    engine::LogCapture log;
    EXPECT_EQ(tables.CreateDataTable("QK.Main.QKNoSuchInfo"), nullptr);
    EXPECT_TRUE(log.Contains("Can not get data row type with class name 'QK.Main.QKNoSuchInfo'."));
    EXPECT_EQ(tables.CreateDataTable(kSoundClass), nullptr);  // already exists
    EXPECT_TRUE(log.Contains("Already exist data table"));

    std::string error;
    // The same bytes are accepted once the user data is empty, which shows that the earlier
    // refusal came from the row and left the table usable.
    EXPECT_TRUE(tables.ParseData(sound, files.files["Sound.txt"], false, {}, &error)) << error;
    auto* typed = tables.GetDataTable<TestSoundRow>();
    EXPECT_EQ(typed->GetDataRow(1)->Volume, 0.5f);
    // Both the comma and the bar separate numbers in the cell.
    EXPECT_EQ(typed->GetDataRow(1)->Groups, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(tables.DestroyDataTable<TestSoundRow>());
    EXPECT_FALSE(tables.HasDataTable(kSoundClass));
}

TEST_F(DataTableComponentTest, DataArrivingForADestroyedTableOrAfterShutdownIsNotParsed) {
    files.files["Scene.txt"] = "\t1\t\tA\t1\n";
    auto* table = tables.CreateDataTable(kSceneClass);
    tables.ReadData(table, "Scene.txt", 0, std::string("gone"));
    // The request is still pending here, so its answer arrives for a table that no longer exists
    // and must end as a failure event.
    tables.DestroyDataTable(table);
    tables.ReadData(tables.CreateDataTable(kSceneClass, "Other"), "Missing.txt", 0,
                    std::string("m"));
    Deliver();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_NE(results[0].find("destroyed"), std::string::npos);
    EXPECT_NE(results[1].find("fail Missing.txt m: Asset 'Missing.txt' is not exist."),
              std::string::npos);

    results.clear();
    tables.ReadData(tables.GetDataTable(kSceneClass, "Other"), "Scene.txt", 0, std::string("x"));
    // The event system stays alive, so an empty results list shows that the late answer raised no
    // event at all.
    tables.Shutdown();
    Deliver();
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(tables.Count(), 0u);
}

}  // namespace
