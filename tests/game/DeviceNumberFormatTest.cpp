/*
 * Checks that numbers are written and read with the decimal mark of the device's locale, passed in
 * directly or taken from the locale list set for testing. Parse has to return exactly the float
 * that Format wrote.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/util/DeviceNumberFormat.h"

namespace game {
namespace {

TEST(DeviceNumberFormatTest, TheDecimalMarkFollowsTheLocale) {
    const struct {
        const char* locale;
        char mark;
    } cases[] = {{"de_DE", ','}, {"ru", ','}, {"fr-CA", ','}, {"PT_br", ','},
                 {"en_US", '.'}, {"ja", '.'}, {"zh_CN", '.'}, {"", '.'}};
    for (const auto& c : cases) EXPECT_EQ(DeviceNumberFormat::DecimalMarkOf(c.locale), c.mark) << c.locale;

    // The first locale in the list decides: de_AT gives the comma although "en" follows it.
    DeviceNumberFormat::SetLocalesForTesting({"de_AT", "en"});
    EXPECT_EQ(DeviceNumberFormat::Format(1.4f), "1,4");
    EXPECT_EQ(DeviceNumberFormat::Parse("0,25"), 0.25f);
    // The list is shared by the whole process, so it is emptied again for later tests.
    DeviceNumberFormat::SetLocalesForTesting({});
}

TEST(DeviceNumberFormatTest, ReadsBackWhatItWritesAndNothingElse) {
    for (char mark : {'.', ','}) {
        for (float v : {1.4f, 0.2f, 3.0f, 0.001f, 123.456f})
            EXPECT_EQ(DeviceNumberFormat::Parse(DeviceNumberFormat::Format(v, mark), mark), v) << mark;
    }
    // Surrounding spaces are allowed, but grouping marks, trailing letters, infinity and NaN give
    // no value.
    const struct {
        const char* text;
        char mark;
        std::optional<float> value;
    } cases[] = {
        {" 2.5 ", '.', 2.5f}, {"2,5", ',', 2.5f}, {"-1", '.', -1.0f},
        // The other mark is not this device's decimal mark.
        {"2,5", '.', std::nullopt}, {"2.5", ',', std::nullopt}, {"1.000,5", ',', std::nullopt},
        {"", '.', std::nullopt}, {"abc", '.', std::nullopt}, {"2.5x", '.', std::nullopt},
        {"inf", '.', std::nullopt}, {"nan", '.', std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DeviceNumberFormat::Parse(c.text, c.mark), c.value) << c.text;
}

}  // namespace
}  // namespace game
