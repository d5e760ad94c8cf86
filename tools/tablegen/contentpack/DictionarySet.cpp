/*
 * Loads the translated texts of each language, checks them against each other and writes them out
 * as JSON. Load fills two maps from language to ordered key and text pairs, one from a file per
 * language and one from a single built-in file. Problems go to Diagnostics and loading carries on,
 * so Check can run on partly filled maps and report more. Write does not look at earlier
 * diagnostics, so a caller that wants only checked output has to run Check and test for errors
 * first.
 */
#include "contentpack/DictionarySet.h"

#include <nlohmann/json.hpp>

#include "contentpack/FileUtil.h"

namespace contentpack {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The order matters: the first entry is the reference language for placeholders here and for theme
// names in ContentLayout, and Write puts out the built-in texts in this order. Each name is also a
// folder name under the source folder and the "Language" value expected in that folder's file.
const std::vector<std::string>& DictionarySet::Languages() {
    static const std::vector<std::string> languages = {"English", "Japanese", "Russian",
                                                       "ChineseSimplified"};
    return languages;
}

// Check reports each of these that no language of the default dictionary holds. A key missing from
// only some languages is found by CheckSame instead, whether it is listed here or not.
const std::vector<std::string>& DictionarySet::RequiredKeys() {
    static const std::vector<std::string> keys = {"ADKey",
                                                  "ADLoadingKey",
                                                  "AllTipsKey",
                                                  "AnimeStyle",
                                                  "GameStyle",
                                                  "SportsStyle",
                                                  "ScienceStyle",
                                                  "NativeStyle",
                                                  "LifeStyle",
                                                  "JanuaryKey",
                                                  "FebruaryKey",
                                                  "MarchKey",
                                                  "AprilKey",
                                                  "MayKey",
                                                  "JuneKey",
                                                  "JulyKey",
                                                  "AugustKey",
                                                  "SeptemberKey",
                                                  "OctoberKey",
                                                  "NovemberKey",
                                                  "DecemberKey",
                                                  "DayKey",
                                                  "DailyChallengesKey",
                                                  "DailySuccessTipsKey",
                                                  "DislikeFeedbackKey",
                                                  "LikeFeedbackKey",
                                                  "FeedBackErrorKey",
                                                  "FeedBackNoShowKey",
                                                  "FeedBackShowKey",
                                                  "FeedBackUnLockKey",
                                                  "GetCupFormKey",
                                                  "HomeKey",
                                                  "IntADGetRewardKey",
                                                  "IntADRewardTipsKey",
                                                  "LevelKey",
                                                  "LikeTipsKey",
                                                  "LockTipsKey",
                                                  "LoveTipsKey",
                                                  "MainKey",
                                                  "NextKey",
                                                  "OkKey",
                                                  "PlayKey",
                                                  "StageLockKey",
                                                  "StageTipsKey",
                                                  "TipsKey",
                                                  "UnlockAtlasBtn1",
                                                  "UnlockAtlasBtn2",
                                                  "UnlockAtlasText3",
                                                  "UnsolvedTipsKey",
                                                  "WonTipsKey",
                                                  "DownloadTipsKey"};
    return keys;
}

// These keys must be in the built-in dictionary and stay out of the default one, as Check reports
// a key held by both.
const std::vector<std::string>& DictionarySet::BuiltinKeys() {
    static const std::vector<std::string> keys = {
        "NetErrorFormKey",    "CheckVersion.Tips1", "CheckVersion.Tips2", "CheckVersion.Tips3",
        "CheckVersion.Later", "LoadFailed.Tips",    "CheckVersion.Tips4", "CheckVersion.Tips5",
        "TryagainKey",        "UpdatefailedKey",    "RetryKey",           "ResourceUpdateKey",
        "UpdateKey",          "LoadTips0",          "LoadTips1",          "LoadTips2",
        "LoadTips3",          "LoadTips4",          "LoadTips5",          "LoadTips6"};
    return keys;
}

std::map<std::string, DictionarySet::Texts> DictionarySet::ParseDictionary(
    const std::string& text, const std::string& file, Diagnostics& diagnostics) {
    // The JSON library keeps the last of two equal member names; the callback sees each
    // name as it is read, so a duplicate can be reported instead of silently dropped.
    std::vector<std::set<std::string>> open;
    // The stack holds one name set per object still being read, so equal names in nested or
    // neighbouring objects do not clash; only a repeat within one object is reported.
    const auto callback = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) open.emplace_back();
        if (event == Json::parse_event_t::object_end && !open.empty()) open.pop_back();
        if (event == Json::parse_event_t::key && !open.empty()) {
            const auto key = parsed.get<std::string>();
            if (!open.back().insert(key).second) diagnostics.Error(file, "key '" + key + "' twice");
        }
        // Returning true keeps the parsed value; false would drop it from the document.
        return true;
    };
    std::map<std::string, Texts> result;
    Json document;
    try {
        document = Json::parse(text, callback);
    } catch (const Json::exception& e) {
        diagnostics.Error(file, std::string("not valid JSON: ") + e.what());
        return result;
    }
    if (!document.is_array()) {
        diagnostics.Error(file, "must be a JSON array of language objects");
        return result;
    }
    for (const auto& element : document) {
        if (!element.is_object() || !element.contains("Language") ||
            !element["Language"].is_string()) {
            diagnostics.Error(file, "every element needs a \"Language\" name");
            continue;
        }
        auto& texts = result[element["Language"].get<std::string>()];
        for (const auto& [key, value] : element.items()) {
            if (key == "Language") continue;
            if (key.empty()) diagnostics.Error(file, "empty key");
            if (!value.is_string()) {
                diagnostics.Error(file, "text of '" + key + "' is not a string");
                continue;
            }
            // The callback cannot see a repeat spread over two elements of the same language,
            // because each has its own name set; this scan of the merged texts does. The pair is
            // still appended after the report.
            for (const auto& [known, unused] : texts) {
                if (known == key) diagnostics.Error(file, "key '" + key + "' twice");
            }
            texts.emplace_back(key, value.get<std::string>());
        }
    }
    return result;
}

// Collects numbered placeholders only: "{0} of {1}" gives {0} and {1}, while "{name}" and "{}" are
// ignored. The set drops order and repeats, so a translation may move a placeholder or use it
// twice.
std::set<std::string> DictionarySet::Placeholders(const std::string& text) {
    std::set<std::string> found;
    // Searching on from the next character, not from the closing brace, finds "{0}" inside
    // "{a{0}}".
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const size_t close = text.find('}', open);
        // With no '}' after this point, no later '{' can be closed either.
        if (close == std::string::npos) break;
        const std::string inner = text.substr(open + 1, close - open - 1);
        if (!inner.empty() && inner.find_first_not_of("0123456789") == std::string::npos) {
            found.insert("{" + inner + "}");
        }
    }
    return found;
}

DictionarySet DictionarySet::Load(const fs::path& folder, Diagnostics& diagnostics) {
    DictionarySet set;
    set.m_Folder = folder;
    for (const auto& language : Languages()) {
        const fs::path path = folder / language / "Default.json";
        const auto text = ReadFile(path);
        // A missing file leaves its language out of the map, which CheckSame later reports as
        // having no texts.
        if (!text) {
            diagnostics.Error(path.string(), "missing dictionary for " + language);
            continue;
        }
        auto parsed = ParseDictionary(*text, path.string(), diagnostics);
        for (auto& [name, texts] : parsed) {
            // A per-language file may hold just its own language; other texts are reported and
            // dropped, so they cannot replace what another folder supplied.
            if (name != language) {
                diagnostics.Error(path.string(),
                                  "holds texts for '" + name + "', expected only " + language);
                continue;
            }
            set.m_Default[name] = std::move(texts);
        }
    }
    const fs::path builtin = folder / "Builtin.json";
    if (const auto text = ReadFile(builtin)) {
        set.m_Builtin = ParseDictionary(*text, builtin.string(), diagnostics);
    } else {
        diagnostics.Error(builtin.string(), "missing built-in dictionary");
    }
    return set;
}

void DictionarySet::CheckSame(const std::map<std::string, Texts>& dictionaries,
                              const std::string& what, Diagnostics& diagnostics) const {
    // Every language is compared with the union of all keys, so a key added to one language
    // only is reported for each language that lacks it.
    std::map<std::string, std::string> reference;  // key → language that has it
    // emplace keeps the first holder, and the map runs in name order, so a key in both English and
    // ChineseSimplified is credited to ChineseSimplified.
    for (const auto& [language, texts] : dictionaries) {
        for (const auto& [key, text] : texts) reference.emplace(key, language);
    }
    for (const auto& language : Languages()) {
        const auto it = dictionaries.find(language);
        const std::string file = (m_Folder / what).string() + " (" + language + ")";
        // Without this case, a language with no texts would be reported once for every key.
        if (it == dictionaries.end()) {
            diagnostics.Error(file, "no texts");
            continue;
        }
        std::map<std::string, const std::string*> own;
        for (const auto& [key, text] : it->second) {
            own[key] = &text;
            if (text.empty()) diagnostics.Error(file, "text of '" + key + "' is empty");
        }
        for (const auto& [key, holder] : reference) {
            if (!own.contains(key)) {
                diagnostics.Error(file, "key '" + key + "' is missing (present in " + holder + ")");
            }
        }
    }
    // Translations must keep the placeholders the code fills in.
    const auto english = dictionaries.find(Languages().front());
    // Without English there is no reference to compare with; its absence has been reported above.
    if (english == dictionaries.end()) return;
    for (const auto& [key, text] : english->second) {
        const auto wanted = Placeholders(text);
        // English is in this loop too and matches itself. A key absent from English is not
        // compared at all, but the loop above has already reported it as missing.
        for (const auto& [language, texts] : dictionaries) {
            for (const auto& [otherKey, otherText] : texts) {
                if (otherKey == key && Placeholders(otherText) != wanted) {
                    diagnostics.Error((m_Folder / what).string() + " (" + language + ")",
                                      "text of '" + key + "' has other placeholders than English");
                }
            }
        }
    }
}

void DictionarySet::Check(Diagnostics& diagnostics) const {
    CheckSame(m_Default, "Default.json", diagnostics);
    CheckSame(m_Builtin, "Builtin.json", diagnostics);
    // One language holding the key is enough here, since CheckSame has already named the languages
    // that lack it.
    const auto has = [](const std::map<std::string, Texts>& dictionaries, const std::string& key) {
        for (const auto& [language, texts] : dictionaries) {
            for (const auto& [k, text] : texts) {
                if (k == key) return true;
            }
        }
        return false;
    };
    for (const auto& key : RequiredKeys()) {
        if (!has(m_Default, key)) {
            diagnostics.Error((m_Folder / "Default.json").string(),
                              "key '" + key + "' used by the game is missing");
        }
    }
    for (const auto& key : BuiltinKeys()) {
        if (!has(m_Builtin, key)) {
            diagnostics.Error((m_Folder / "Builtin.json").string(),
                              "launch key '" + key + "' is missing");
        }
    }
    // The two dictionaries must not share keys. A shared key is reported under each built-in
    // language that has it, even if the default text belongs to another language.
    for (const auto& [language, texts] : m_Builtin) {
        for (const auto& [key, text] : texts) {
            if (has(m_Default, key)) {
                diagnostics.Error((m_Folder / language / "Default.json").string(),
                                  "key '" + key +
                                      "' is also in the built-in dictionary; reloading would "
                                      "refuse it as a duplicate");
            }
        }
    }
}

namespace {

// ordered_json keeps insertion order, so "Language" comes first and the texts follow in source
// order. Assigning a repeated key replaces its text, leaving the last text in the place of the
// first.
std::string Serialize(const std::string& language, const DictionarySet::Texts& texts) {
    Json object;
    object["Language"] = language;
    for (const auto& [key, text] : texts) object[key] = text;
    return object.dump(2);
}

}  // namespace

// Produces one file per default language and a single file for the built-in texts, each an array
// of language objects, the form ParseDictionary reads.
bool DictionarySet::Write(const fs::path& resourcesRoot, const fs::path& builtinFile,
                          Diagnostics& diagnostics) const {
    bool ok = true;
    for (const auto& [language, texts] : m_Default) {
        const fs::path path =
            resourcesRoot / "Localization" / language / "Dictionaries" / "Default.json";
        // &= still makes the call after an earlier failure, so one failed file does not keep the
        // rest from being attempted.
        ok &= WriteFileIfChanged(path, "[\n" + Serialize(language, texts) + "\n]\n", diagnostics);
    }
    std::string builtin = "[\n";
    bool first = true;
    // Walking Languages() rather than the map puts English first, where the map would start with
    // ChineseSimplified; languages outside the list are not written.
    for (const auto& language : Languages()) {
        const auto it = m_Builtin.find(language);
        if (it == m_Builtin.end()) continue;
        // A flag decides the comma because leading languages may be absent: with only Japanese and
        // Russian present, one comma is written.
        if (!first) builtin += ",\n";
        builtin += Serialize(language, it->second);
        first = false;
    }
    ok &= WriteFileIfChanged(builtinFile, builtin + "\n]\n", diagnostics);
    return ok;
}

}  // namespace contentpack
