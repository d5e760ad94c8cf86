/*
 * Feeds hand-written table rows to the row classes and checks the typed columns that come out,
 * once from tab-separated text and once from packed binary bytes. Both forms go through
 * ParseDataRow, which returns true for a sound row and throws for a malformed one. The binary rows
 * are built in memory with DataRowBinaryWriter, so their write order has to match the order in
 * which the row class reads its columns. A last test pins the exact asset paths that AssetUtility
 * composes from names, modules and load types.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "framework/DataRowBinaryWriter.h"
#include "game/data/AssetUtility.h"
#include "game/data/QKPuzzleInfo.h"
#include "game/data/QKPuzzleRefreshInfo.h"
#include "game/data/QKSceneInfo.h"
#include "game/data/QKSoundInfo.h"
#include "game/data/QKUIFormInfo.h"

namespace game {
namespace {

// The line splits into an empty marker cell, 7, the remark, "Forest" in quotes and 3. The marker
// and remark fill no column, so the id comes from the second cell and AssetName from the fourth,
// without its quotes.
TEST(DataRows, TextRowSkipsMarkerAndRemarkAndTrimsQuotes) {
    QKSceneInfo row;
    ASSERT_TRUE(row.ParseDataRow(std::string_view("\t7\ta remark\t\"Forest\"\t3"), {}));
    EXPECT_EQ(row.Id(), 7);
    EXPECT_EQ(row.AssetName, "Forest");
    EXPECT_EQ(row.BackgroundMusicId, 3);
}

TEST(DataRows, TextRowConversions) {
    QKSoundInfo sound;
    // The ninth cell, "extra", lies past the last column and is ignored. The binary form is
    // stricter and refuses leftover bytes.
    ASSERT_TRUE(sound.ParseDataRow(std::string_view("\t20\tclick\tui_click\t0.5\t2\t1\tfalse\textra"), {}));
    EXPECT_FLOAT_EQ(sound.Volume, 0.5f);
    EXPECT_FALSE(sound.Loop);

    struct Bad {
        const char* line;
    };
    // Each line departs from the accepted row above in one place only, so a throw can be put down
    // to that cell.
    for (const Bad bad : {Bad{"\t20\tclick\tui_click\t5e-1\t2\t1\tfalse"},  // exponent
                          Bad{"\t20\tclick\tui_click\t0.5\t2\t1\tyes"},     // not a bool
                          Bad{"\t20\tclick\tui_click\t0.5\t2\t1"},          // missing cell
                          Bad{"\tx\tclick\tui_click\t0.5\t2\t1\tfalse"}}) { // bad id
        QKSoundInfo row;
        EXPECT_ANY_THROW(row.ParseDataRow(std::string_view(bad.line), {})) << bad.line;
    }
}

TEST(DataRows, IntArrayCells) {
    QKPuzzleRefreshInfo row;
    // Both the comma and the bar separate integers, so "1,2|3" gives 1, 2, 3, and "5.00" is
    // accepted as the integer 5. GetGroup counts from 1 and GetGroupAt from 0, which is why
    // GetGroupAt(1) is the second group.
    ASSERT_TRUE(row.ParseDataRow(std::string_view("\t1\t\t1,2|3\t4\t5.00\t6\t7\t8\t0\t9"), {}));
    EXPECT_EQ(row.GetGroup(1), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(row.GetGroupAt(1), (std::vector<int>{4}));
    EXPECT_EQ(row.GetGroup(3), (std::vector<int>{5}));
    EXPECT_EQ(row.Max, 9);
    QKPuzzleRefreshInfo empty;
    // This line has as many cells as the one above, so the throw comes from the empty array cell
    // and not from a missing column.
    EXPECT_ANY_THROW(empty.ParseDataRow(std::string_view("\t1\t\t\t4\t5\t6\t7\t8\t0\t9"), {}));
}

TEST(DataRows, NumberedFamilyLookups) {
    QKPuzzleInfo row;
    ASSERT_TRUE(row.ParseDataRow(std::string_view("\t1\t\t3\tA\t90\t11\t12\t13\t14\t15\t16"), {}));
    EXPECT_EQ(row.UnlockCount(), 6);
    EXPECT_EQ(row.GetUnlock(1), 11);
    EXPECT_EQ(row.GetUnlockAt(5), 16);
    // With six unlock columns, valid ids run from 1 to 6 and valid indexes from 0 to 5. The first
    // value past each range must throw, and the message has to name the rejected number.
    try {
        (void)row.GetUnlock(7);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "GetUnlock with invalid id '7'.");
    }
    try {
        (void)row.GetUnlockAt(6);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "GetUnlockAt with invalid index '6'.");
    }
}

TEST(DataRows, BinaryRowReadsTheSameColumns) {
    framework::DataRowBinaryWriter writer;
    writer.Write7BitEncodedInt(10005);
    writer.WriteString("UI");
    writer.WriteString("Game");
    writer.WriteString("StageSuccessForm");
    writer.WriteString("Third");
    // The two flags differ so that reading them in the wrong order would show in
    // PauseCoveredUIForm, the last column.
    writer.WriteBool(false);
    writer.WriteBool(true);
    const std::vector<std::uint8_t> bytes = writer.Bytes();
    QKUIFormInfo row;
    ASSERT_TRUE(row.ParseDataRow(std::span<const std::uint8_t>(bytes), {}));
    EXPECT_EQ(row.Id(), 10005);
    EXPECT_EQ(row.AssetName, "StageSuccessForm");
    EXPECT_EQ(row.UIGroupName, "Third");
    EXPECT_TRUE(row.PauseCoveredUIForm);
    const std::vector<std::uint8_t> truncated(bytes.begin(), bytes.end() - 3);
    QKUIFormInfo cut;
    EXPECT_ANY_THROW(cut.ParseDataRow(std::span<const std::uint8_t>(truncated), {}));
}

TEST(DataRows, BinaryRowRefusesWhatItsTextFormRefuses) {
    // A sound row: id, asset, volume, type, priority, loop; `extra` bytes after the columns.
    auto row = [](float volume, std::size_t extra, std::int32_t nameLength = -1) {
        framework::DataRowBinaryWriter writer;
        writer.Write7BitEncodedInt(7);
        // The default of -1 writes a normal name. A value of zero or more writes only a length
        // prefix with no characters behind it, so 0x7FFFFFFF claims far more bytes than the row
        // has.
        if (nameLength >= 0) {
            writer.Write7BitEncodedInt(nameLength);  // a length the row does not hold
        } else {
            writer.WriteString("Click");
        }
        writer.WriteFloat(volume);
        writer.Write7BitEncodedInt(2);
        writer.Write7BitEncodedInt(0);
        writer.WriteBool(false);
        for (std::size_t i = 0; i < extra; ++i) writer.WriteByte(0);
        return writer.Bytes();
    };
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* error;  // nullptr: accepted
    };
    const Case cases[] = {
        {row(0.5f, 0), nullptr},
        {row(std::numeric_limits<float>::quiet_NaN(), 0), "is not a finite number"},
        {row(std::numeric_limits<float>::infinity(), 0), "is not a finite number"},
        {row(0.5f, 2), "2 bytes are left over after the last column"},
        {row(0.5f, 0, 0x7FFFFFFF), "Unexpected end of row data"},
    };
    for (const Case& c : cases) {
        QKSoundInfo sound;
        if (c.error == nullptr) {
            EXPECT_TRUE(sound.ParseDataRow(std::span<const std::uint8_t>(c.bytes), {}));
            EXPECT_EQ(sound.Volume, 0.5f);
            continue;
        }
        try {
            sound.ParseDataRow(std::span<const std::uint8_t>(c.bytes), {});
            // ADD_FAILURE records the failure without leaving the test, so the remaining cases
            // still run.
            ADD_FAILURE() << "accepted: " << c.error;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST(AssetUtilityPaths, BuildsEveryKindOfPath) {
    EXPECT_EQ(AssetUtility::GetDataTableAsset("StageInfo", QKLoadType::Text),
              "Assets/GameMain/QKResources/DataTables/Txt/StageInfo.txt");
    EXPECT_EQ(AssetUtility::GetDataTableAsset("StageInfo", QKLoadType::Bytes),
              "Assets/GameMain/QKResources/DataTables/Bytes/StageInfo.bytes");
    EXPECT_EQ(AssetUtility::GetDictionaryAsset("Japanese", "Default", QKLoadType::Json),
              "Assets/GameMain/QKResources/Localization/Japanese/Dictionaries/Default.json");
    EXPECT_EQ(AssetUtility::GetAtlasAsset("GameStage_12", "Modules"),
              "Assets/GameMain/QKResources/Modules/GameStage/Atlas/GameStage_12.atlas");
    EXPECT_EQ(AssetUtility::GetAtlasAsset("Common", "Modules"),
              "Assets/GameMain/QKResources/Modules/Common/Atlas/Common.atlas");
    // The atlas folder is the name up to its first underscore, as GameStage_12 shows. A leading
    // underscore would leave that folder empty, so the whole name is kept.
    EXPECT_EQ(AssetUtility::GetAtlasAsset("_x_y", "R"), "Assets/GameMain/QKResources/R/_x_y/Atlas/_x_y.atlas");
    EXPECT_EQ(AssetUtility::GetUIFormAsset("GameForm", "Game", "Modules"),
              "Assets/GameMain/QKResources/Modules/Game/Prefabs/GameForm.prefab");
    EXPECT_EQ(AssetUtility::GetUIFormAsset("MsgDialog", "", "Modules"),
              "Assets/GameMain/QKResources/UI/MsgDialog.prefab");
    EXPECT_EQ(AssetUtility::GetUIMaterialAsset("GrayImage", "Modules/Common"),
              "Assets/GameMain/QKResources/Modules/Common/Material/GrayImage.mat");
}

}  // namespace
}  // namespace game
