#pragma once
// Decimal numbers as the device writes them: the decimal mark of the device's preferred
// locale ("1,4" on a German or Russian device, "1.4" on an English or Japanese one).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class DeviceNumberFormat {
public:
    // The decimal mark of a locale name ("de_DE", "ru", "en_US"); '.' for an unknown one.
    static char DecimalMarkOf(std::string_view locale);
    // The mark of the first preferred locale of the device.
    static char DecimalMark();

    // The shortest text that reads back as `value`, with `mark` as the decimal mark.
    static std::string Format(float value, char mark);
    static std::string Format(float value) { return Format(value, DecimalMark()); }

    // The number the whole (trimmed) text spells with `mark` as the decimal mark; none for
    // anything else. Where the mark is ',' a '.' is a digit-group mark there, so a text
    // with one is refused rather than read as something the developer did not mean.
    static std::optional<float> Parse(std::string_view text, char mark);
    static std::optional<float> Parse(std::string_view text) { return Parse(text, DecimalMark()); }

    // Tests set the device's locale; an empty list goes back to the device's own.
    static void SetLocalesForTesting(std::vector<std::string> locales);
};

}  // namespace game
