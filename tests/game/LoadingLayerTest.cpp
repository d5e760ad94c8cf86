#include <gtest/gtest.h>

#include "game/resources/LoadingLayer.h"

namespace game {
namespace {

TEST(LoadingLayerTest, NumbersReadInTheDevicesFormat) {
    struct Case {
        double value;
        int decimals;
        const char* locale;
        const char* expected;
    };
    const Case cases[] = {
        {45.6, 2, "en_US", "45.60"},
        {45.6, 2, "ru_RU", "45,60"},
        {0.0, 2, "en", "0.00"},
        {100.0, 2, "ja_JP", "100.00"},
        {99.999, 2, "en", "100.00"},
        {12.4, 0, "en", "12"},
        {1234.5, 0, "en", "1,235"},
        {1234567.891, 2, "de_DE", "1.234.567,89"},
        {1234.0, 0, "fr-FR", "1\u00A0234"},
        {7.0, 0, "zh_CN", "7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadingLayer::FormatNumber(c.value, c.decimals,
                                             LoadingLayer::NumberFormat::ForLocale(c.locale)),
                  c.expected)
            << c.value << " in " << c.locale;
    }
}

}  // namespace
}  // namespace game
