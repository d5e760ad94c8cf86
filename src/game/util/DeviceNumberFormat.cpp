/*
 * Turns floats into text and back with a chosen decimal mark. The mark is looked up from the
 * language part of a locale name in a fixed set of comma languages. Both directions pass through a
 * form with '.': formatting swaps in the mark last, parsing swaps it out first. A list of locales
 * set for tests, while not empty, replaces the device's own.
 */
#include "game/util/DeviceNumberFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <set>

#include "engine/App.h"
#include "game/app/QKString.h"

namespace game {

namespace {

std::vector<std::string>& TestLocales() {
    static std::vector<std::string> locales;
    return locales;
}

}  // namespace

char DeviceNumberFormat::DecimalMarkOf(std::string_view locale) {
    // Languages whose usual decimal mark is a comma.
    static const std::set<std::string, std::less<>> comma = {
        "af", "az", "be", "bg", "bs", "ca", "cs", "da", "de", "el", "es", "et", "eu", "fi",
        "fo", "fr", "gl", "hr", "hu", "hy", "id", "is", "it", "ka", "kk", "ky", "lt", "lv",
        "mk", "mn", "nb", "nl", "nn", "no", "pl", "pt", "ro", "ru", "sk", "sl", "sq", "sr",
        "sv", "tr", "uk", "uz", "vi"};
    // Without a separator find_first_of gives npos, so "ru" stays whole, while "de_DE" is cut to
    // "de".
    const std::string_view language = locale.substr(0, locale.find_first_of("_-.@"));
    std::string lower(language);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return comma.contains(lower) ? ',' : '.';
}

char DeviceNumberFormat::DecimalMark() {
    const std::vector<std::string> locales =
        TestLocales().empty() ? engine::App::PreferredLocales() : TestLocales();
    return locales.empty() ? '.' : DecimalMarkOf(locales.front());
}

std::string DeviceNumberFormat::Format(float value, char mark) {
    // The shortest form of a float, such as -1.1754944e-38, fits well within 32 characters.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text(buffer.data(), result.ptr);
    std::replace(text.begin(), text.end(), '.', mark);
    return text;
}

std::optional<float> DeviceNumberFormat::Parse(std::string_view text, char mark) {
    std::string plain = QKString::Trim(text);
    if (mark != '.') {
        // With ',' as the mark, "1.400" stops here; otherwise it would read as 1.4.
        if (plain.find('.') != std::string::npos) return std::nullopt;
        std::replace(plain.begin(), plain.end(), mark, '.');
    }
    return QKString::ParseNumber<float>(plain);
}

void DeviceNumberFormat::SetLocalesForTesting(std::vector<std::string> locales) {
    TestLocales() = std::move(locales);
}

}  // namespace game
