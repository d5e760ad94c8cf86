/*
 * Feeds the texts of the current language from a JSON dictionary into the localization component,
 * and maps a device locale to a game language. ParseData reports failure by returning false with a
 * warning logged, and lets no standard exception out.
 */
#include "game/data/LocalizationJsonHelper.h"

#include <nlohmann/json.hpp>

#include "engine/JsonRead.h"
#include "engine/Log.h"
#include "framework/LocalizationComponent.h"

namespace game {

bool LocalizationJsonHelper::ParseData(framework::LocalizationComponent& localization,
                                       std::string_view dictionaryString, const std::any& /*userData*/) {
    try {
        const auto root = engine::JsonRead::ParseOrThrow<nlohmann::ordered_json>(dictionaryString);
        // A JSON null counts as an empty dictionary, not as a failure.
        if (root.is_null()) return true;
        const std::string name = framework::ToString(localization.GetLanguage());
        for (const auto& element : root) {
            if (!element.is_object() || !element.contains("Language")) continue;
            const auto& language = element.at("Language");
            // A value that is not a string is compared by its JSON text, so the number 5 matches
            // the name "5".
            const std::string languageName = language.is_string() ? language.get<std::string>() : language.dump();
            // The loop goes on after a match, so several objects of the same language are all
            // read; if none matches, the result is true with nothing added.
            if (languageName != name) continue;
            for (const auto& [key, value] : element.items()) {
                if (key == "Language") continue;
                const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
                if (!localization.AddRawString(key, text)) {
                    engine::Log::Warning("Can not add raw string with key '" + key +
                                         "' which may be invalid or duplicate.");
                    // Strings added before the refused key are not taken back here.
                    return false;
                }
            }
        }
        return true;
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Can not parse dictionary data with exception '") + e.what() + "'.");
        return false;
    }
}

framework::Language LocalizationJsonHelper::MapDeviceLanguage(std::string_view locale) {
    using framework::Language;
    // No locale at all stays Unspecified, whereas a locale that cannot be placed becomes English
    // below.
    if (locale.empty()) return Language::Unspecified;
    const Language mapped = framework::LocalizationComponent::LanguageFromLocale(locale);
    switch (mapped) {
        case Language::PortugueseBrazil:
            return Language::PortuguesePortugal;
        // Languages the game's list does not name (and locales it cannot place) read as
        // English.
        case Language::Unspecified:
        case Language::Albanian:
        case Language::Croatian:
        case Language::Georgian:
        case Language::Macedonian:
        case Language::Malayalam:
        case Language::Persian:
        case Language::SerbianCyrillic:
        case Language::SerbianLatin:
            return Language::English;
        default:
            return mapped;
    }
}

std::optional<framework::Language> LocalizationJsonHelper::SystemLanguage() const {
    // Only the first locale is looked at; later ones are not tried when it maps to English by
    // default.
    if (m_Locales.empty()) return framework::Language::Unspecified;
    return MapDeviceLanguage(m_Locales.front());
}

}  // namespace game
