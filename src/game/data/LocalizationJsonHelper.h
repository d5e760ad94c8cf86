#pragma once
// The game's dictionary parser: a dictionary is a JSON array of language objects, each with
// a "Language" member naming its language and one member per text key. Only the objects of
// the current language are read; a key that is already present fails the read.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ILocalizationHelper.h"

namespace game {

class LocalizationJsonHelper final : public framework::ILocalizationHelper {
public:
    // The device's preferred locales, most preferred first ("ja_JP", "en").
    explicit LocalizationJsonHelper(std::vector<std::string> preferredLocales = {})
        : m_Locales(std::move(preferredLocales)) {}

    bool ParseData(framework::LocalizationComponent& localization, std::string_view dictionaryString,
                   const std::any& userData) override;
    std::optional<framework::Language> SystemLanguage() const override;

    // The device language of a locale name as the game maps it: a listed language, or
    // English for any other, Unspecified for none.
    static framework::Language MapDeviceLanguage(std::string_view locale);

private:
    std::vector<std::string> m_Locales;
};

}  // namespace game
