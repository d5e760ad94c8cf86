// The build record, the version record and the game configuration refuse numbers that do
// not fit their fields instead of cutting them down.

#include <gtest/gtest.h>

#include <string>

#include "game/app/BuildInfo.h"
#include "game/data/QKConfigComponent.h"

namespace game {
namespace {

// Members are wrapped in braces and parsed one case at a time. A whole number written as 1200.0 is
// accepted, while 12.5 has a fraction and is refused.
TEST(VersionRecords, NumbersOutOfTheirRangeFailTheRecord) {
    struct Case {
        std::string members;
        bool ok;
    };
    // 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits; 18446744073709551615 would
    // become -1. The lowest 32-bit value, -2147483648, still fits. A repeated member fails the
    // record even though both values are valid.
    const Case cases[] = {
        {R"("InternalResourceVersion": 7, "VersionListLength": 1200)", true},
        {R"("VersionListLength": 1200.0)", true},
        {R"("VersionListLength": 3e34)", false},
        {R"("VersionListLength": 12.5)", false},
        {R"("InternalResourceVersion": 4294967297)", false},
        {R"("InternalResourceVersion": 18446744073709551615)", false},
        {R"("VersionListHashCode": -2147483648)", true},
        {R"("InternalResourceVersion": 1, "InternalResourceVersion": 2)", false},
        {R"("VersionListLength": 1e400)", false},
    };
    for (const Case& c : cases) {
        const auto version = VersionInfo::Parse("{" + c.members + "}");
        EXPECT_EQ(version.has_value(), c.ok) << c.members;
    }
    const auto build = BuildInfo::Parse(R"({"mInternalGameVersion": 4294967297})");
    EXPECT_FALSE(build.has_value());
    const auto good = BuildInfo::Parse(R"({"mInternalGameVersion": 12, "mStronger": 1.0})");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->mInternalGameVersion, 12);
}

TEST(VersionRecords, ConfigurationWithAnOutOfRangeNumberKeepsItsDefaults) {
    QKConfigComponent config;
    // Read once before the loop. The same object takes every bad text, so a value that slipped in
    // from one would also show in the following rounds.
    const int before = config.DataVersion;
    for (const char* text : {R"({"DataVersion": 1e300})", R"({"DataVersion": 4294967297})",
                             R"({"DataVersion": 3, "DataVersion": 4})",
                             R"({"Custom": {"Lives": {"type": "Int", "value": 3e34}}})", "[1]"}) {
        std::string error;
        EXPECT_FALSE(config.LoadFromText(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(config.DataVersion, before) << text;
    }
    std::string error;
    // The failed loads leave the object usable: a valid text still changes it.
    EXPECT_TRUE(config.LoadFromText(R"({"DataVersion": 5})", &error)) << error;
    EXPECT_EQ(config.DataVersion, 5);
}

}  // namespace
}  // namespace game
