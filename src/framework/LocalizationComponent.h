#pragma once
// The localization manager: the current language, the device language, and the table of
// raw strings (key -> text) every displayed text is looked up in. Dictionaries are read
// through the injected asset reader and parsed by a replaceable ILocalizationHelper;
// results are posted as LoadDictionarySuccessEventArgs / LoadDictionaryFailureEventArgs.
// A dictionary can be read into a new table that replaces the texts in use only when the
// whole read succeeded, so a failed language switch keeps every text the game had.

#include <any>
#include <charconv>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/AssetBytesReader.h"
#include "framework/FrameworkComponent.h"
#include "framework/ILocalizationHelper.h"
#include "framework/Language.h"

namespace framework {

class EventSystem;

class LocalizationComponent final : public FrameworkComponent {
public:
    // Merge adds the dictionary's texts to those in use; Replace builds a new table and
    // swaps it in on success.
    enum class ReadMode { Merge, Replace };

    explicit LocalizationComponent(EventSystem& events, AssetBytesReader::Read reader = {});
    ~LocalizationComponent() override;

    const char* Name() const override { return "Localization"; }
    // Drops every text, the cached bytes and the reads under way; the language stays.
    void Shutdown() override;

    void SetAssetReader(AssetBytesReader::Read reader) { m_Reader = std::move(reader); }
    void SetHelper(std::unique_ptr<ILocalizationHelper> helper) { m_Helper = std::move(helper); }
    ILocalizationHelper* Helper() const { return m_Helper.get(); }

    Language GetLanguage() const { return m_Language; }
    void SetLanguage(Language language);
    // The helper's answer when it has one, else the language set from the device locale
    // (English until the game sets one).
    Language SystemLanguage() const;
    void SetSystemLanguage(Language language) { m_SystemLanguage = language; }
    // Maps a locale name such as "ja_JP", "zh-Hant-TW" or "en-US" to a language;
    // Unspecified for an empty or unknown one.
    static Language LanguageFromLocale(std::string_view locale);

    // The text of `key` with "{0}", "{1}" ... replaced by the arguments; a missing key
    // answers "<NoKey>key" (and logs one warning per key).
    template <typename... Args>
    std::string GetString(std::string_view key, const Args&... args) const {
        if constexpr (sizeof...(Args) == 0) {
            return GetStringWithArgs(key, {});
        } else {
            const std::string texts[] = {ToArg(args)...};
            return GetStringWithArgs(key, texts);
        }
    }
    std::string GetStringWithArgs(std::string_view key, std::span<const std::string> args) const;

    bool HasRawString(std::string_view key) const;
    // The stored text, or "<NoKey>key" when absent.
    std::string GetRawString(std::string_view key) const;
    // Refuses an empty or already present key (returns false).
    bool AddRawString(std::string_view key, std::string_view value);
    bool RemoveRawString(std::string_view key);
    void RemoveAllRawStrings();
    std::size_t DictionaryCount() const;

    // Parses a dictionary text through the helper, at once. A parse that adds no text for
    // the current language is a failure (warning). In Replace mode the texts in use change
    // only on success.
    bool ParseData(std::string_view dictionaryString, const std::any& userData = {},
                   ReadMode mode = ReadMode::Merge);
    // Reads a dictionary asset asynchronously; the result arrives as an event.
    void ReadData(const std::string& assetName, int priority, std::any userData,
                  ReadMode mode = ReadMode::Merge);

    // The buffer that holds a dictionary's bytes while it is parsed.
    std::size_t CachedBytesSize() const { return m_CachedBytes.size(); }
    void FreeCachedBytes();

    // Positional formatting: "{n}" (an optional ",width" or ":format" after n is ignored),
    // "{{" and "}}" for braces. Placeholders without an argument stay as written and set
    // `complete` to false.
    static std::string Format(std::string_view pattern, std::span<const std::string> args,
                              bool* complete = nullptr);

private:
    using Table = std::unordered_map<std::string, std::string>;

    static std::string ToArg(const std::string& v) { return v; }
    static std::string ToArg(std::string_view v) { return std::string(v); }
    static std::string ToArg(const char* v) { return v ? std::string(v) : std::string(); }
    static std::string ToArg(bool v) { return v ? "True" : "False"; }
    template <typename T>
    requires std::is_arithmetic_v<T>
    static std::string ToArg(T v) {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
        return std::string(buffer, result.ptr);
    }

    bool ParseInto(std::string_view text, const std::any& userData, ReadMode mode,
                   std::string& error);
    Table& Target() { return m_Staging ? *m_Staging : m_Strings; }
    const Table& Target() const { return m_Staging ? *m_Staging : m_Strings; }

    EventSystem& m_Events;
    AssetBytesReader::Read m_Reader;
    std::unique_ptr<ILocalizationHelper> m_Helper;
    Language m_Language = Language::English;
    Language m_SystemLanguage = Language::English;
    Table m_Strings;
    std::unique_ptr<Table> m_Staging;  // the new table while a Replace parse runs
    std::size_t m_AddedDuringParse = 0;
    std::string m_CachedBytes;
    mutable std::unordered_set<std::string> m_WarnedKeys;
    std::shared_ptr<int> m_LifeToken;
};

}  // namespace framework
