#pragma once
// The localization dictionaries: one source per language (a JSON array of language objects,
// member name = text key) plus the built-in dictionary that is present before any resource
// loads. Checks that every language holds the same keys, once each, with the same
// placeholders, and writes the shipped files.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "contentpack/Diagnostics.h"

namespace contentpack {

class DictionarySet {
public:
    // The languages the player can choose, in the order of the language form.
    static const std::vector<std::string>& Languages();
    // Keys the game's code looks up; each must exist in the default dictionary.
    static const std::vector<std::string>& RequiredKeys();
    // Keys the launch procedures need before resources load; they live in the built-in
    // dictionary only (a key in both would make the second read refuse the duplicate).
    static const std::vector<std::string>& BuiltinKeys();

    // Reads {folder}/{Language}/Default.json for every language and {folder}/Builtin.json.
    static DictionarySet Load(const std::filesystem::path& folder, Diagnostics& diagnostics);
    void Check(Diagnostics& diagnostics) const;
    // Writes Localization/{Language}/Dictionaries/Default.json under `resourcesRoot`
    // ("Assets/GameMain/QKResources") and the built-in dictionary to `builtinFile`.
    bool Write(const std::filesystem::path& resourcesRoot, const std::filesystem::path& builtinFile,
               Diagnostics& diagnostics) const;

    using Texts = std::vector<std::pair<std::string, std::string>>;  // key, text in file order
    const std::map<std::string, Texts>& Default() const { return m_Default; }
    const std::map<std::string, Texts>& Builtin() const { return m_Builtin; }

    // Parses one dictionary text: language name → its texts. Duplicate keys within a language
    // and non-string texts are reported; `file` names the source in messages.
    static std::map<std::string, Texts> ParseDictionary(const std::string& text,
                                                        const std::string& file,
                                                        Diagnostics& diagnostics);
    // "{0}", "{1}" ... markers of a text, for comparing translations.
    static std::set<std::string> Placeholders(const std::string& text);

private:
    void CheckSame(const std::map<std::string, Texts>& dictionaries, const std::string& what,
                   Diagnostics& diagnostics) const;

    std::map<std::string, Texts> m_Default;
    std::map<std::string, Texts> m_Builtin;
    std::filesystem::path m_Folder;
};

}  // namespace contentpack
