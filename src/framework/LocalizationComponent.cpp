/*
 * Looks up localized texts by key, fills in numbered arguments, and loads dictionaries into the
 * text table. ReadData asks the asset reader for bytes; its callback passes them to ParseInto,
 * where the helper adds texts back through AddRawString, and the outcome is fired as an event.
 * ParseData takes the same parsing path for a text already in hand, but only logs a failure. A
 * helper must be set before either is used, and a reader before ReadData.
 */
#include "framework/LocalizationComponent.h"

#include <chrono>
#include <exception>

#include "engine/Log.h"
#include "framework/EventSystem.h"
#include "framework/LoadDictionaryFailureEventArgs.h"
#include "framework/LoadDictionarySuccessEventArgs.h"

namespace framework {

namespace {

// UTF-8 form of U+FEFF, which some editors write at the start of a file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Folds ASCII letters only, so the result does not depend on the process locale and bytes of
// multi-byte characters pass unchanged.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

// The number in m_LifeToken has no meaning; only its lifetime counts, because ReadData's callbacks
// hold weak pointers to it.
LocalizationComponent::LocalizationComponent(EventSystem& events, AssetBytesReader::Read reader)
    : m_Events(events), m_Reader(std::move(reader)), m_LifeToken(std::make_shared<int>(0)) {}

LocalizationComponent::~LocalizationComponent() = default;

void LocalizationComponent::Shutdown() {
    m_Strings.clear();
    m_Staging.reset();
    m_WarnedKeys.clear();
    FreeCachedBytes();
    // Replacing the token expires the weak pointers held by pending reads, so their callbacks
    // return without touching the tables or firing an event. Reads started afterwards use the new
    // token.
    m_LifeToken = std::make_shared<int>(0);
}

// Changes only the setting: texts already loaded stay until a dictionary is read again.
// Unspecified is refused and the previous language kept.
void LocalizationComponent::SetLanguage(Language language) {
    if (language == Language::Unspecified) {
        engine::Log::Error("Language is invalid.");
        return;
    }
    m_Language = language;
}

Language LocalizationComponent::SystemLanguage() const {
    if (m_Helper) {
        if (auto language = m_Helper->SystemLanguage()) return *language;
    }
    return m_SystemLanguage;
}

// Accepts forms such as "en", "en-US" or "zh_TW.UTF-8". The part before the first separator
// selects the language, and the rest matters only for Chinese and Portuguese.
Language LocalizationComponent::LanguageFromLocale(std::string_view locale) {
    const std::string name = Lower(locale);
    // Without a separator, find_first_of gives npos and substr takes the whole name.
    const std::string code = name.substr(0, name.find_first_of("-_."));
    if (code.empty()) return Language::Unspecified;
    if (code == "zh") {
        // "zh_TW" becomes "zh_tw", contains "tw" and is Traditional; "zh_CN" contains none of the
        // four marks and is Simplified.
        const bool traditional =
            name.find("hant") != std::string::npos || name.find("tw") != std::string::npos ||
            name.find("hk") != std::string::npos || name.find("mo") != std::string::npos;
        return traditional ? Language::ChineseTraditional : Language::ChineseSimplified;
    }
    if (code == "pt") {
        return name.find("br") != std::string::npos ? Language::PortugueseBrazil
                                                    : Language::PortuguesePortugal;
    }
    struct Code {
        const char* code;
        Language language;
    };
    // Some languages have several codes: "iw" and "in" are older codes for Hebrew and Indonesian,
    // and "nb", "nn" and "no" all mean Norwegian.
    static constexpr Code kCodes[] = {
        {"af", Language::Afrikaans},       {"sq", Language::Albanian},
        {"ar", Language::Arabic},          {"eu", Language::Basque},
        {"be", Language::Belarusian},      {"bg", Language::Bulgarian},
        {"ca", Language::Catalan},         {"hr", Language::Croatian},
        {"cs", Language::Czech},           {"da", Language::Danish},
        {"nl", Language::Dutch},           {"en", Language::English},
        {"et", Language::Estonian},        {"fo", Language::Faroese},
        {"fi", Language::Finnish},         {"fr", Language::French},
        {"ka", Language::Georgian},        {"de", Language::German},
        {"el", Language::Greek},           {"he", Language::Hebrew},
        {"iw", Language::Hebrew},          {"hu", Language::Hungarian},
        {"is", Language::Icelandic},       {"id", Language::Indonesian},
        {"in", Language::Indonesian},      {"it", Language::Italian},
        {"ja", Language::Japanese},        {"ko", Language::Korean},
        {"lv", Language::Latvian},         {"lt", Language::Lithuanian},
        {"mk", Language::Macedonian},      {"ml", Language::Malayalam},
        {"nb", Language::Norwegian},       {"nn", Language::Norwegian},
        {"no", Language::Norwegian},       {"fa", Language::Persian},
        {"pl", Language::Polish},          {"ro", Language::Romanian},
        {"ru", Language::Russian},         {"sh", Language::SerboCroatian},
        {"sr", Language::SerbianCyrillic}, {"sk", Language::Slovak},
        {"sl", Language::Slovenian},       {"es", Language::Spanish},
        {"sv", Language::Swedish},         {"th", Language::Thai},
        {"tr", Language::Turkish},         {"uk", Language::Ukrainian},
        {"vi", Language::Vietnamese},
    };
    for (const auto& entry : kCodes) {
        // Compares the whole code, so "fil" does not match "fi" and ends as Unspecified.
        if (code == entry.code) return entry.language;
    }
    return Language::Unspecified;
}

// Replaces {n} with args[n] in one pass; inserted arguments are not scanned again. "{0} of {1:N0}"
// with "3" and "10" gives "3 of 10", as anything after ',' or ':' is ignored. Doubled braces
// produce one brace.
std::string LocalizationComponent::Format(std::string_view pattern,
                                          std::span<const std::string> args, bool* complete) {
    if (complete != nullptr) *complete = true;
    std::string out;
    out.reserve(pattern.size() + 16);
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out.push_back('}');
            i += 2;
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        const std::size_t close = pattern.find('}', i);
        std::size_t index = 0;
        std::size_t j = i + 1;
        bool digits = false;
        // At most seven digits are read, so index cannot exceed 9999999 or overflow. An eighth
        // digit stops the loop before the closing brace and makes the placeholder malformed.
        while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && j - i < 8) {
            index = index * 10 + static_cast<std::size_t>(pattern[j] - '0');
            digits = true;
            ++j;
        }
        // The test for close comes first because it guarantees that pattern[j] is in range: the
        // digit loop cannot pass a '}'.
        const bool wellFormed = close != std::string_view::npos && digits &&
                                (j == close || pattern[j] == ',' || pattern[j] == ':');
        // A bad or unmatched placeholder is copied as it stands, so "{name}", or "{2}" with two
        // arguments, stays visible in the text. With no closing brace, the rest of the pattern is
        // copied.
        if (!wellFormed || index >= args.size()) {
            if (complete != nullptr) *complete = false;
            const std::size_t end = close == std::string_view::npos ? pattern.size() : close + 1;
            out.append(pattern.substr(i, end - i));
            i = end;
            continue;
        }
        out += args[index];
        i = close + 1;
    }
    return out;
}

std::string LocalizationComponent::GetStringWithArgs(std::string_view key,
                                                     std::span<const std::string> args) const {
    const Table& table = Target();
    auto it = table.find(std::string(key));
    if (it == table.end()) {
        // insert reports true only the first time, so a label that asks for a missing key every
        // frame logs one warning.
        if (m_WarnedKeys.insert(std::string(key)).second) {
            engine::Log::Warning("Localization key '" + std::string(key) + "' is missing.");
        }
        return "<NoKey>" + std::string(key);
    }
    // Without arguments the text skips Format, so placeholders and doubled braces come back
    // unchanged.
    if (args.empty()) return it->second;
    bool complete = true;
    std::string text = Format(it->second, args, &complete);
    // The "\x01" prefix keeps this warning's entry apart from the missing-key entry for the same
    // key in the shared set.
    if (!complete && m_WarnedKeys.insert("\x01" + std::string(key)).second) {
        engine::Log::Warning("Localization text '" + std::string(key) +
                             "' has placeholders without arguments.");
    }
    return text;
}

bool LocalizationComponent::HasRawString(std::string_view key) const {
    return Target().count(std::string(key)) != 0;
}

// Gives the text before any formatting; unlike GetStringWithArgs, a missing key is not logged.
std::string LocalizationComponent::GetRawString(std::string_view key) const {
    const Table& table = Target();
    auto it = table.find(std::string(key));
    return it == table.end() ? "<NoKey>" + std::string(key) : it->second;
}

// The first value for a key wins: emplace leaves an existing entry alone and the call returns
// false. Changing a text means removing it first.
bool LocalizationComponent::AddRawString(std::string_view key, std::string_view value) {
    if (key.empty()) return false;
    const bool added = Target().emplace(std::string(key), std::string(value)).second;
    // ParseInto reads this count to tell whether the helper delivered anything.
    if (added) ++m_AddedDuringParse;
    return added;
}

bool LocalizationComponent::RemoveRawString(std::string_view key) {
    return Target().erase(std::string(key)) != 0;
}

void LocalizationComponent::RemoveAllRawStrings() {
    Target().clear();
}

std::size_t LocalizationComponent::DictionaryCount() const {
    return Target().size();
}

void LocalizationComponent::FreeCachedBytes() {
    // Swapping with a temporary releases the buffer, whereas clear() may keep its capacity.
    std::string().swap(m_CachedBytes);
}

// Runs the helper over one text and turns a false return, a std::exception or an empty result into
// `error`.
bool LocalizationComponent::ParseInto(std::string_view text, const std::any& userData,
                                      ReadMode mode, std::string& error) {
    if (!m_Helper) {
        error = "Localization helper is invalid.";
        return false;
    }
    // m_Staging is set only during a Replace parse, so a helper that starts another parse from
    // inside one is refused.
    if (m_Staging) {
        error = "A dictionary is already being parsed.";
        return false;
    }
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    // Replace collects into a separate table, so the texts in use survive a failed parse.
    if (mode == ReadMode::Replace) m_Staging = std::make_unique<Table>();
    m_AddedDuringParse = 0;
    bool parsed = false;
    try {
        parsed = m_Helper->ParseData(*this, text, userData);
        if (!parsed) error = "Can not parse dictionary data.";
    } catch (const std::exception& e) {
        error = std::string("Can not parse dictionary data with exception '") + e.what() + "'.";
    }
    if (parsed && m_AddedDuringParse == 0) {
        // A dictionary without one text for the language would blank every label.
        parsed = false;
        error =
            std::string("Dictionary holds no text for language '") + ToString(m_Language) + "'.";
    }
    // Taking the table out of the member ends staging on success and failure alike; a rejected
    // table is destroyed on return.
    std::unique_ptr<Table> staged = std::move(m_Staging);
    if (parsed && staged) {
        m_Strings.swap(*staged);
        // Old warnings described the replaced table; clearing them lets gaps in the new one be
        // logged.
        m_WarnedKeys.clear();
    }
    return parsed;
}

bool LocalizationComponent::ParseData(std::string_view dictionaryString, const std::any& userData,
                                      ReadMode mode) {
    std::string error;
    if (ParseInto(dictionaryString, userData, mode, error)) return true;
    engine::Log::Warning(error);
    return false;
}

void LocalizationComponent::ReadData(const std::string& assetName, int priority, std::any userData,
                                     ReadMode mode) {
    // Uses `this`, so the callbacks below must check the life token before calling it.
    auto fail = [this](const std::string& asset, const std::string& message, std::any data) {
        engine::Log::Warning("Load dictionary '" + asset + "' failure: " + message);
        m_Events.Fire(this,
                      LoadDictionaryFailureEventArgs::Create(asset, message, std::move(data)));
    };
    if (assetName.empty()) {
        fail(assetName, "Dictionary asset name is invalid.", std::move(userData));
        return;
    }
    if (!m_Reader) {
        fail(assetName, "No asset reader is set.", std::move(userData));
        return;
    }
    const auto started = std::chrono::steady_clock::now();
    std::weak_ptr<int> alive = m_LifeToken;
    // Both callbacks share one box, so whichever runs can move the user data into its event; the
    // captured pointer is const, but the value it points to is not.
    auto box = std::make_shared<std::any>(std::move(userData));
    auto onSuccess = [this, alive, assetName, mode, started, box, fail](std::string_view bytes) {
        if (alive.expired()) return;
        // The parser receives a view of this copy, so the buffer must stay untouched until
        // ParseInto returns. It is then kept until the next read or FreeCachedBytes.
        m_CachedBytes.assign(bytes.data(), bytes.size());
        std::string error;
        if (!ParseInto(m_CachedBytes, *box, mode, error)) {
            fail(assetName, error, std::move(*box));
            return;
        }
        // Measured after parsing, so the duration covers waiting, reading and parsing.
        const float seconds =
            std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count();
        m_Events.Fire(this,
                      LoadDictionarySuccessEventArgs::Create(assetName, seconds, std::move(*box)));
    };
    auto onFailure = [alive, assetName, box, fail](const std::string& message) {
        if (alive.expired()) return;
        fail(assetName, message.empty() ? "Can not read the asset." : message, std::move(*box));
    };
    m_Reader(assetName, priority, std::move(onSuccess), std::move(onFailure));
}

}  // namespace framework
