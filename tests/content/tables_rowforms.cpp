// Data-table sources: validation errors name file, line and column; both generated row
// forms of every real table read back equal, through our reader and the framework's.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>

#include "contentpack/BinaryWriter.h"
#include "contentpack/CellParser.h"
#include "contentpack/RowFormReader.h"
#include "contentpack/TableSet.h"
#include "framework/DataRowBinaryReader.h"
#include "framework/DataRowParseError.h"
#include "framework/DataRowTextReader.h"

namespace {

using contentpack::CellValue;
using contentpack::ColumnType;
using contentpack::Diagnostics;
using contentpack::SourceTable;
using contentpack::TableSchema;

const std::filesystem::path kTables =
    std::filesystem::path(PICTAVO_SOURCE_DIR) / "assets/DataTables";

SourceTable ParseScene(const std::string& text, Diagnostics& diagnostics) {
    return SourceTable::Parse(*TableSchema::Find("SceneInfo"),
                              "#\tSceneInfo\n#\tId\t\tAssetName\tBackgroundMusicId\n" + text,
                              "SceneInfo.tsv", diagnostics);
}

TEST(TablesSource, QuotedCellsAreTrimmedAndRemarksSkipped) {
    Diagnostics diagnostics;
    const auto table = ParseScene("\t7\ta remark\t\"Forest\"\t3\n", diagnostics);
    ASSERT_FALSE(diagnostics.HasErrors()) << diagnostics.Joined();
    ASSERT_EQ(table.Rows().size(), 1u);
    EXPECT_EQ(table.Rows()[0].row.id, 7);
    // Values are indexed from the first schema column, leaving out the id and the remark: 0 is
    // AssetName, 1 is BackgroundMusicId.
    EXPECT_EQ(std::get<std::string>(table.Rows()[0].row.values[0]), "Forest");
    EXPECT_EQ(std::get<std::int32_t>(table.Rows()[0].row.values[1]), 3);
}

TEST(TablesSource, MalformedRowsAreReportedWithLineAndColumn) {
    struct Case {
        const char* row;
        const char* expected;
    };
    // Locations read file:line:cell, counted from 1. A short row is reported at the first absent
    // cell, so four cells give 3:5, and a long one at its first extra cell, 3:6. A repeated id is
    // reported on the later row and names the earlier line. 99999999999 is above the 32-bit limit
    // of 2147483647 and must be refused, not wrapped.
    const Case cases[] = {
        {"\t1\t\tForest\tthree\n", "SceneInfo.tsv:3:5: BackgroundMusicId: 'three' is not"},
        {"\t1\t\tForest\n", "SceneInfo.tsv:3:5: row has 4 cells"},
        {"\t1\t\tForest\t3\textra\n", "SceneInfo.tsv:3:6: row has cells beyond"},
        {"\tx\t\tForest\t3\n", "SceneInfo.tsv:3:2: Id 'x'"},
        {"\t1\t\tA\t1\n\t1\t\tB\t2\n", "SceneInfo.tsv:4:2: Id 1 already used on line 3"},
        {"\t1\t\tA\t99999999999\n", "SceneInfo.tsv:3:5"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a message from one row cannot satisfy the search for another.
        Diagnostics diagnostics;
        ParseScene(c.row, diagnostics);
        EXPECT_NE(diagnostics.Joined().find(c.expected), std::string::npos) << c.row << " gave:\n"
                                                                            << diagnostics.Joined();
    }
}

TEST(TablesSource, HeaderMustNameTheColumnsInOrder) {
    Diagnostics diagnostics;
    SourceTable::Parse(*TableSchema::Find("SceneInfo"),
                       "#\tId\t\tBackgroundMusicId\tAssetName\n\t1\t\tA\t1\n", "SceneInfo.tsv",
                       diagnostics);
    EXPECT_NE(diagnostics.Joined().find("SceneInfo.tsv:1:4: column 1 should be 'AssetName'"),
              std::string::npos)
        << diagnostics.Joined();
}

TEST(TablesSource, CellConversionsFollowTheGameReader) {
    EXPECT_EQ(contentpack::CellParser::ParseFloat("0.5"), 0.5f);
    EXPECT_FALSE(contentpack::CellParser::ParseFloat("1e3"));
    EXPECT_FALSE(contentpack::CellParser::ParseFloat("1,5"));  // would read as 15 in the game
    EXPECT_EQ(contentpack::CellParser::ParseBool(" tRuE "), true);
    // Comma and bar both separate elements and may be mixed. A fraction passes only when it is
    // zero, so 4.00 gives 4 and 2.5 gives no value; empty text and an empty element are refused
    // too.
    EXPECT_EQ(contentpack::CellParser::ParseIntArray("1,2|3"),
              (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(contentpack::CellParser::ParseIntArray("4.00"), (std::vector<std::int32_t>{4}));
    EXPECT_FALSE(contentpack::CellParser::ParseIntArray(""));
    EXPECT_FALSE(contentpack::CellParser::ParseIntArray("1,,2"));
    EXPECT_FALSE(contentpack::CellParser::ParseIntArray("2.5"));
}

TEST(TablesBinary, SevenBitIntegersMatchTheReaderExamples) {
    contentpack::BinaryWriter writer;
    // Seven bits go into each byte, lowest first, with the top bit set while more follow. 300 is 2
    // * 128 + 44, giving 0x2C with the top bit set (0xAC), then 0x02. -1 is written as 32 one
    // bits: four full bytes of 0xFF and the last four bits as 0x0F.
    writer.Write7BitInt(300);
    writer.Write7BitInt(-1);
    EXPECT_EQ(writer.Bytes(), std::string("\xAC\x02\xFF\xFF\xFF\xFF\x0F", 7));
    // The leading 6 is the row's length. The id after it still has its continuation bit set in the
    // fifth byte, and a 32-bit value takes five bytes at most, so the read must end in an error.
    const auto bad = contentpack::RowFormReader::ReadBytes(
        *TableSchema::Find("ParamInfo"), std::string("\x06\xFF\xFF\xFF\xFF\xFF\x01", 7));
    EXPECT_NE(bad.error.find("7 bit encoded int is invalid."), std::string::npos) << bad.error;
}

// Reads one generated form with the framework's own readers, column by column.
std::vector<contentpack::TableRow> ReadWithFramework(const TableSchema& schema,
                                                     const std::string& text,
                                                     const std::string& bytes) {
    // The text form is read first and its rows become the expected values for the binary form; the
    // caller then compares the returned rows with the source.
    std::vector<contentpack::TableRow> fromText;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        framework::DataRowTextReader reader(line);
        // Text cells count from 0 here: 1 is the id, 2 the remark, and schema column i sits at i +
        // 3.
        contentpack::TableRow row{reader.Int(1), {}};
        for (size_t i = 0; i < schema.Columns().size(); ++i) {
            // The reader call follows the schema's type, so each value is stored as the same kind
            // of cell the source parser gives.
            switch (schema.Columns()[i].type) {
                case ColumnType::Int:
                    row.values.emplace_back(reader.Int(i + 3));
                    break;
                case ColumnType::String:
                    row.values.emplace_back(reader.String(i + 3));
                    break;
                case ColumnType::Float:
                    row.values.emplace_back(reader.Float(i + 3));
                    break;
                case ColumnType::Bool:
                    row.values.emplace_back(reader.Bool(i + 3));
                    break;
                case ColumnType::IntArray:
                    row.values.emplace_back(reader.IntArray(i + 3));
                    break;
            }
        }
        fromText.push_back(row);
    }
    std::span<const std::uint8_t> all(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                      bytes.size());
    framework::DataRowBinaryReader file(all);
    size_t index = 0;
    while (file.Remaining() > 0) {
        const auto length = static_cast<size_t>(file.Read7BitEncodedInt());
        // A row is its length followed by that many bytes. The row gets its own reader over just
        // those bytes, taken at the current position before Skip moves the outer reader on to the
        // next length.
        framework::DataRowBinaryReader reader(all.subspan(file.Position(), length));
        file.Skip(length);
        EXPECT_LT(index, fromText.size());
        // EXPECT_LT does not end the function, so this stops the loop before a surplus binary row
        // could index past the text rows.
        if (index >= fromText.size()) break;
        const auto& expected = fromText[index++];
        EXPECT_EQ(reader.Read7BitEncodedInt(), expected.id);
        for (size_t i = 0; i < schema.Columns().size(); ++i) {
            const auto& want = expected.values[i];
            switch (schema.Columns()[i].type) {
                case ColumnType::Int:
                    // Wrapping the result in CellValue compares the kind of the cell as well as
                    // its content.
                    EXPECT_EQ(CellValue(reader.Read7BitEncodedInt()), want);
                    break;
                case ColumnType::String:
                    EXPECT_EQ(CellValue(reader.ReadString()), want);
                    break;
                case ColumnType::Float:
                    EXPECT_EQ(CellValue(reader.ReadFloat()), want);
                    break;
                case ColumnType::Bool:
                    EXPECT_EQ(CellValue(reader.ReadBool()), want);
                    break;
                case ColumnType::IntArray:
                    EXPECT_EQ(CellValue(reader.ReadIntArray()), want);
                    break;
            }
        }
        // Leftover bytes would mean that the writer and this reader disagree on the row's layout,
        // even if every column compared equal.
        EXPECT_EQ(reader.Remaining(), 0u) << schema.Name() << " row " << expected.id;
    }
    // Catches a binary form with fewer rows than the text; the check inside the loop catches one
    // with more.
    EXPECT_EQ(index, fromText.size()) << schema.Name();
    return fromText;
}

TEST(TablesRowForms, EveryRealTableReadsBackEqualInBothForms) {
    Diagnostics diagnostics;
    const auto set = contentpack::TableSet::Load(kTables, diagnostics);
    // With an empty asset list no missing sound is reported, so this test needs only the tables.
    // The references test below passes a name and does get such an error.
    set.CheckReferences(diagnostics, {});
    ASSERT_FALSE(diagnostics.HasErrors()) << diagnostics.Joined();
    ASSERT_EQ(set.Tables().size(), TableSchema::StartupTables().size());
    for (const auto& [name, table] : set.Tables()) {
        std::vector<contentpack::TableRow> source;
        // Keeps just the id and values, the part that the generated forms can be compared on.
        for (const auto& row : table.Rows()) source.push_back(row.row);
        const auto text = contentpack::RowFormReader::ReadText(table.Schema(), table.ToText());
        const auto bytes = contentpack::RowFormReader::ReadBytes(table.Schema(), table.ToBytes());
        ASSERT_TRUE(text.Ok()) << name << ": " << text.error;
        ASSERT_TRUE(bytes.Ok()) << name << ": " << bytes.error;
        EXPECT_EQ(text.rows, source) << name;
        EXPECT_EQ(bytes.rows, source) << name;
        // A parse error from the framework's readers is turned into a failure that names the
        // table, and the loop goes on to the next one.
        try {
            EXPECT_EQ(ReadWithFramework(table.Schema(), table.ToText(), table.ToBytes()), source)
                << name;
        } catch (const framework::DataRowParseError& e) {
            ADD_FAILURE() << name << ": " << e.what();
        }
    }
}

TEST(TablesReferences, BrokenReferencesBetweenTablesAreReported) {
    // A copy of the real tables with faults planted in three of them.
    Diagnostics load;
    const auto dir = std::filesystem::path(PICTAVO_TEST_OUTPUT_DIR) / "tables_references";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const auto& entry : std::filesystem::directory_iterator(kTables)) {
        std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
    }
    // Replaces the first match only. A failed ASSERT_NE leaves this lambda, not the test, but it
    // still marks the test as failed when the text to replace is no longer in the table.
    const auto replaceIn = [&](const char* file, const std::string& from, const std::string& to) {
        std::ifstream in(dir / file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        // The temporary stream is closed at the end of this statement, so the changed file is on
        // disk before the tables are loaded.
        std::ofstream(dir / file) << text;
    };
    replaceIn("SceneInfo.tsv", "Main\t1", "Main\t3");            // an effect, not music
    replaceIn("ThemeInfo.tsv", "\t1\tBeaches", "\t5\tBeaches");  // ids out of order
    replaceIn("StageEvaluateInfo.tsv", "\t5\n", "\t500\n");      // beyond the stage count
    Diagnostics diagnostics;
    const auto set = contentpack::TableSet::Load(dir, diagnostics);
    // Naming a single built asset adds a fourth fault to the three planted ones: sfx_click.ogg is
    // used by the tables but is not in this list.
    set.CheckReferences(diagnostics, {"music_home"});
    const std::string all = diagnostics.Joined();
    EXPECT_NE(all.find("BackgroundMusicId 3 is not a music row"), std::string::npos) << all;
    EXPECT_NE(all.find("theme ids must run 0, 1, 2"), std::string::npos) << all;
    EXPECT_NE(all.find("stage 500 is not 1..200"), std::string::npos) << all;
    EXPECT_NE(all.find("no sound asset 'sfx_click.ogg' was built"), std::string::npos) << all;
}

}  // namespace
