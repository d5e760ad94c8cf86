/*
 * Checks how reported event names become members of a generated enum. A table is parsed from text
 * and its rows are turned into header text, with both steps adding to one diagnostics object, so
 * the checks on it cover parsing as well as naming. Rows that give no usable member, or one
 * already taken, must be reported.
 */
#include <gtest/gtest.h>

#include <string>

#include "contentpack/Diagnostics.h"
#include "contentpack/SourceTable.h"
#include "contentpack/StatisticsEnum.h"
#include "contentpack/TableSchema.h"

namespace {

using contentpack::StatisticsEnum;

TEST(StatisticsEnum, MemberNamesFromReportedNames) {
    struct Case {
        const char* eventName;
        const char* member;
    };
    // An empty result means refusal: a leading digit, a dot or an empty name gives no member,
    // while a later digit is kept, as in Level1Clear.
    for (const Case c :
         {Case{"home_create", "HomeCreate"}, Case{"level_1_clear", "Level1Clear"},
          Case{"Int_Show", "IntShow"}, Case{"1st_day", ""}, Case{"a.b", ""}, Case{"", ""}}) {
        EXPECT_EQ(StatisticsEnum::MemberName(c.eventName), c.member) << c.eventName;
    }
}

TEST(StatisticsEnum, HeaderListsEveryRowAndRefusesNamesThatClash) {
    const auto* schema = contentpack::TableSchema::Find("StatisticsInfo");
    ASSERT_NE(schema, nullptr);
    const std::string head =
        "#\tStatisticsInfo\n#\tId\t\tEventName\tMax\tSetTimes\n#\tint\t\tstring\tint\tint\n"
        "#\tEvent\tRemark\tReported name\tLimit\tCount\n";
    contentpack::Diagnostics good;
    const auto table = contentpack::SourceTable::Parse(
        *schema, head + "\t120\tGame starts\tgame_start\t-1\t1\n\t152\t\tlevel_1_clear\t1\t0\n",
        "StatisticsInfo.tsv", good);
    const std::string header = StatisticsEnum::Header(table, good);
    EXPECT_FALSE(good.HasErrors()) << good.Joined();
    EXPECT_NE(header.find("        GameStart = 120,  // Game starts\n"), std::string::npos);
    EXPECT_NE(header.find("        Level1Clear = 152,\n"), std::string::npos);

    contentpack::Diagnostics bad;
    const auto clashing = contentpack::SourceTable::Parse(
        *schema, head + "\t1\t\tgame_start\t0\t0\n\t2\t\tgame-start\t0\t0\n\t3\t\t9lives\t0\t0\n",
        "StatisticsInfo.tsv", bad);
    StatisticsEnum::Header(clashing, bad);
    // game_start and game-start both become GameStart, which is one message; 9lives starts with a
    // digit, which is the second.
    EXPECT_EQ(bad.Messages().size(), 2u) << bad.Joined();
    EXPECT_NE(bad.Joined().find("GameStart"), std::string::npos);
}

}  // namespace
