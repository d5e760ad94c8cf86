#pragma once
// The replaceable dictionary parser of the localization manager: turns one dictionary text
// into raw strings (LocalizationComponent::AddRawString) for the current language, and may
// say which language the device uses.

#include <any>
#include <optional>
#include <string_view>

#include "framework/Language.h"

namespace framework {

class LocalizationComponent;

class ILocalizationHelper {
public:
    virtual ~ILocalizationHelper() = default;

    // True when the text was read; false stops the read and reports a load failure.
    virtual bool ParseData(LocalizationComponent& localization, std::string_view dictionaryString,
                           const std::any& userData) = 0;

    // The device language when the helper knows it better than the locale the game passed.
    virtual std::optional<Language> SystemLanguage() const { return std::nullopt; }
};

}  // namespace framework
