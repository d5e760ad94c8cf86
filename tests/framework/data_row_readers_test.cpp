/*
 * Checks the two ways a data row is read: as tab-separated text and as a packed byte stream. The
 * text tests split a line into cells and convert single cells through static parsers. The binary
 * tests write values, compare or reread the bytes, and expect the reader to end up exactly at the
 * end. In both forms, bad or missing data has to raise DataRowParseError instead of yielding a
 * default value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "framework/DataRowBinaryReader.h"
#include "framework/DataRowBinaryWriter.h"
#include "framework/DataRowParseError.h"
#include "framework/DataRowTextReader.h"

namespace {

using framework::DataRowBinaryReader;
using framework::DataRowBinaryWriter;
using framework::DataRowParseError;
using framework::DataRowTextReader;
using Bytes = std::vector<std::uint8_t>;

TEST(DataRowTextReaderTest, SplitsOnTabsKeepingEmptyCellsAndTrimsQuotes) {
    // The leading tab produces an empty cell 0, and the two tabs after the 3 produce an empty cell
    // 5. Six tabs therefore make seven cells, and index 7 is the first one out of range.
    DataRowTextReader cells("\t7\ta remark\t\"Forest\"\t3\t\t\"\"");
    ASSERT_EQ(cells.CellCount(), 7u);
    EXPECT_EQ(cells.Cell(0), "");
    EXPECT_EQ(cells.Int(1), 7);
    EXPECT_EQ(cells.String(3), "Forest");
    EXPECT_EQ(cells.Int(4), 3);
    EXPECT_EQ(cells.Cell(5), "");
    EXPECT_EQ(cells.Cell(6), "");
    EXPECT_THROW(cells.Cell(7), DataRowParseError);
}

TEST(DataRowTextReaderTest, ConvertsCellsByType) {
    struct IntCase {
        const char* text;
        bool ok;
        int value;
    };
    // Outer spaces and a plus sign are accepted, but the rest of the cell must be a number.
    // 2147483648 is one past the 32-bit maximum and is refused, not wrapped.
    for (const IntCase& c : std::vector<IntCase>{{"42", true, 42},
                                                 {" -7 ", true, -7},
                                                 {"+3", true, 3},
                                                 {"2147483647", true, 2147483647},
                                                 {"-2147483648", true, INT32_MIN},
                                                 {"2147483648", false, 0},
                                                 {"", false, 0},
                                                 {"1.5", false, 0},
                                                 {"12a", false, 0},
                                                 {"-", false, 0}}) {
        SCOPED_TRACE(c.text);
        if (c.ok) {
            EXPECT_EQ(DataRowTextReader::ParseInt(c.text), c.value);
        } else {
            EXPECT_THROW(DataRowTextReader::ParseInt(c.text), DataRowParseError);
        }
    }
    struct FloatCase {
        const char* text;
        bool ok;
        float value;
    };
    // A comma counts as a digit separator, so "1,000.5" is 1000.5. Exponents, NaN and a second
    // decimal point are refused.
    for (const FloatCase& c : std::vector<FloatCase>{{"0.5", true, 0.5f},
                                                     {" -1.25 ", true, -1.25f},
                                                     {"1,000.5", true, 1000.5f},
                                                     {"7", true, 7.0f},
                                                     {".5", true, 0.5f},
                                                     {"1e3", false, 0},
                                                     {"NaN", false, 0},
                                                     {"0,5.1.2", false, 0},
                                                     {"", false, 0}}) {
        SCOPED_TRACE(c.text);
        if (c.ok) {
            EXPECT_EQ(DataRowTextReader::ParseFloat(c.text), c.value);
        } else {
            EXPECT_THROW(DataRowTextReader::ParseFloat(c.text), DataRowParseError);
        }
    }
    // Letter case and outer spaces do not matter, but numbers are not accepted as booleans.
    EXPECT_TRUE(DataRowTextReader::ParseBool("True"));
    EXPECT_TRUE(DataRowTextReader::ParseBool(" TRUE "));
    EXPECT_FALSE(DataRowTextReader::ParseBool("false"));
    EXPECT_THROW(DataRowTextReader::ParseBool("1"), DataRowParseError);

    // Both the comma and the bar separate elements here, so a comma is not a digit separator as it
    // is for floats. "3.00" passes because it is whole, "3.5" does not, and an empty element is an
    // error.
    EXPECT_EQ(DataRowTextReader::ParseIntArray("1,2|3"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(DataRowTextReader::ParseIntArray("4"), (std::vector<int>{4}));
    EXPECT_EQ(DataRowTextReader::ParseIntArray(" -2 | 3.00"), (std::vector<int>{-2, 3}));
    EXPECT_THROW(DataRowTextReader::ParseIntArray(""), DataRowParseError);
    EXPECT_THROW(DataRowTextReader::ParseIntArray("1,,2"), DataRowParseError);
    EXPECT_THROW(DataRowTextReader::ParseIntArray("3.5"), DataRowParseError);
}

TEST(DataRowBinaryTest, SevenBitEncodedInts) {
    struct Case {
        std::int32_t value;
        Bytes bytes;
    };
    // Each byte carries seven bits, lowest first, and its top bit says that more follow. 300 has
    // low bits 0x2C, written as 0xAC, and then 300 >> 7 = 2. Negative values are encoded as
    // unsigned 32-bit numbers, so they take all five bytes: four hold 28 bits and the last holds
    // the remaining 4.
    for (const Case& c : std::vector<Case>{{0, {0x00}},
                                           {127, {0x7F}},
                                           {300, {0xAC, 0x02}},
                                           {-1, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
                                           {INT32_MIN, {0x80, 0x80, 0x80, 0x80, 0x08}}}) {
        SCOPED_TRACE(c.value);
        DataRowBinaryWriter writer;
        writer.Write7BitEncodedInt(c.value);
        EXPECT_EQ(writer.Bytes(), c.bytes);
        DataRowBinaryReader reader(c.bytes);
        EXPECT_EQ(reader.Read7BitEncodedInt(), c.value);
        EXPECT_EQ(reader.Remaining(), 0u);
    }
    // The fifth byte still has its top bit set, asking for a sixth, although five already cover 32
    // bits.
    const Bytes sixBytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01};
    DataRowBinaryReader bad(sixBytes);
    // The exception is caught by hand because the exact message is checked as well as the type.
    try {
        bad.Read7BitEncodedInt();
        FAIL() << "a sixth byte must be refused";
    } catch (const DataRowParseError& e) {
        EXPECT_STREQ(e.what(), "7 bit encoded int is invalid.");
    }
    // The byte announces another one that is not there, so the read has to throw and not return
    // the partial value 44.
    const Bytes cut{0xAC};
    DataRowBinaryReader truncated(cut);
    EXPECT_THROW(truncated.Read7BitEncodedInt(), DataRowParseError);
}

TEST(DataRowBinaryTest, ValuesRoundTripAndOverrunsThrow) {
    DataRowBinaryWriter writer;
    writer.WriteString("Forêt");
    writer.WriteFloat(0.7f);
    writer.WriteBool(true);
    // The array is written as a plain string and split only when ReadIntArray reads it back.
    writer.WriteString("1,2|3");
    writer.WriteInt64(-1234567890123LL);
    DataRowBinaryReader reader(writer.Bytes());
    EXPECT_EQ(reader.ReadString(), "Forêt");
    EXPECT_EQ(reader.ReadFloat(), 0.7f);
    EXPECT_TRUE(reader.ReadBool());
    EXPECT_EQ(reader.ReadIntArray(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(reader.ReadInt64(), -1234567890123LL);
    // All values have been consumed in the order they were written, so even one more byte is past
    // the end.
    EXPECT_THROW(reader.ReadByte(), DataRowParseError);

    const Bytes lying{0x05, 'a', 'b'};  // says 5 bytes, has 2
    DataRowBinaryReader overrun(lying);
    EXPECT_THROW(overrun.ReadString(), DataRowParseError);
    // Reversed into 0x3F800000, these bytes are the IEEE 754 pattern of 1.0, which pins the byte
    // order independently of the writer.
    const Bytes floatBytes{0x00, 0x00, 0x80, 0x3F};  // 1.0f, little-endian
    EXPECT_EQ(DataRowBinaryReader(floatBytes).ReadFloat(), 1.0f);
}

}  // namespace
