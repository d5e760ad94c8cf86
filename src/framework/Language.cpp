/*
 * Converts languages to their names and back. ToString uses a switch and ParseLanguage scans a
 * table, and the two hold the same 51 spellings independently, so a new or renamed language has to
 * be changed in both as well as in the enum. If they disagree, a name written by ToString no
 * longer parses back. Neither function keeps mutable state or allocates.
 */
#include "framework/Language.h"

#include <array>
#include <utility>

namespace framework {

// Each return is a string literal, so the pointer stays valid for the whole run and the caller
// must not free it. The switch has no default, which lets a compiler with enum warnings point out
// an enumerator that was added without a name.
const char* ToString(Language language) {
    switch (language) {
        case Language::Unspecified:
            return "Unspecified";
        case Language::Afrikaans:
            return "Afrikaans";
        case Language::Albanian:
            return "Albanian";
        case Language::Arabic:
            return "Arabic";
        case Language::Basque:
            return "Basque";
        case Language::Belarusian:
            return "Belarusian";
        case Language::Bulgarian:
            return "Bulgarian";
        case Language::Catalan:
            return "Catalan";
        // The two Chinese scripts have separate names, as do the two Portuguese variants below;
        // there is no plain "Chinese" or "Portuguese", and ParseLanguage returns nullopt for
        // those.
        case Language::ChineseSimplified:
            return "ChineseSimplified";
        case Language::ChineseTraditional:
            return "ChineseTraditional";
        case Language::Croatian:
            return "Croatian";
        case Language::Czech:
            return "Czech";
        case Language::Danish:
            return "Danish";
        case Language::Dutch:
            return "Dutch";
        case Language::English:
            return "English";
        case Language::Estonian:
            return "Estonian";
        case Language::Faroese:
            return "Faroese";
        case Language::Finnish:
            return "Finnish";
        case Language::French:
            return "French";
        case Language::Georgian:
            return "Georgian";
        case Language::German:
            return "German";
        case Language::Greek:
            return "Greek";
        case Language::Hebrew:
            return "Hebrew";
        case Language::Hungarian:
            return "Hungarian";
        case Language::Icelandic:
            return "Icelandic";
        case Language::Indonesian:
            return "Indonesian";
        case Language::Italian:
            return "Italian";
        case Language::Japanese:
            return "Japanese";
        case Language::Korean:
            return "Korean";
        case Language::Latvian:
            return "Latvian";
        case Language::Lithuanian:
            return "Lithuanian";
        case Language::Macedonian:
            return "Macedonian";
        case Language::Malayalam:
            return "Malayalam";
        case Language::Norwegian:
            return "Norwegian";
        case Language::Persian:
            return "Persian";
        case Language::Polish:
            return "Polish";
        case Language::PortugueseBrazil:
            return "PortugueseBrazil";
        case Language::PortuguesePortugal:
            return "PortuguesePortugal";
        case Language::Romanian:
            return "Romanian";
        case Language::Russian:
            return "Russian";
        case Language::SerboCroatian:
            return "SerboCroatian";
        case Language::SerbianCyrillic:
            return "SerbianCyrillic";
        case Language::SerbianLatin:
            return "SerbianLatin";
        case Language::Slovak:
            return "Slovak";
        case Language::Slovenian:
            return "Slovenian";
        case Language::Spanish:
            return "Spanish";
        case Language::Swedish:
            return "Swedish";
        case Language::Thai:
            return "Thai";
        case Language::Turkish:
            return "Turkish";
        case Language::Ukrainian:
            return "Ukrainian";
        case Language::Vietnamese:
            return "Vietnamese";
    }
    // Reached by integers cast from outside 0..50. static_cast<Language>(99) yields "Unspecified",
    // which parses back to value 0, so such a number does not survive a round trip.
    return "Unspecified";
}

// Compares whole names without trimming or case folding: "German" gives Language::German, while
// "german" and "German " give nullopt. The name "Unspecified" parses successfully, so a caller
// that needs a real language must test for that value as well as for nullopt.
std::optional<Language> ParseLanguage(std::string_view name) {
    // The size is written out: 51 entries for values 0 to 50. Adding a language means raising it,
    // since one entry too many does not compile. A size set too high would leave value-initialised
    // pairs at the end, whose empty text would match an empty name and return value 0.
    static constexpr std::array<std::pair<std::string_view, Language>, 51> kNames{
        {{"Unspecified", Language::Unspecified},
         {"Afrikaans", Language::Afrikaans},
         {"Albanian", Language::Albanian},
         {"Arabic", Language::Arabic},
         {"Basque", Language::Basque},
         {"Belarusian", Language::Belarusian},
         {"Bulgarian", Language::Bulgarian},
         {"Catalan", Language::Catalan},
         {"ChineseSimplified", Language::ChineseSimplified},
         {"ChineseTraditional", Language::ChineseTraditional},
         {"Croatian", Language::Croatian},
         {"Czech", Language::Czech},
         {"Danish", Language::Danish},
         {"Dutch", Language::Dutch},
         {"English", Language::English},
         {"Estonian", Language::Estonian},
         {"Faroese", Language::Faroese},
         {"Finnish", Language::Finnish},
         {"French", Language::French},
         {"Georgian", Language::Georgian},
         {"German", Language::German},
         {"Greek", Language::Greek},
         {"Hebrew", Language::Hebrew},
         {"Hungarian", Language::Hungarian},
         {"Icelandic", Language::Icelandic},
         {"Indonesian", Language::Indonesian},
         {"Italian", Language::Italian},
         {"Japanese", Language::Japanese},
         {"Korean", Language::Korean},
         {"Latvian", Language::Latvian},
         {"Lithuanian", Language::Lithuanian},
         {"Macedonian", Language::Macedonian},
         {"Malayalam", Language::Malayalam},
         {"Norwegian", Language::Norwegian},
         {"Persian", Language::Persian},
         {"Polish", Language::Polish},
         {"PortugueseBrazil", Language::PortugueseBrazil},
         {"PortuguesePortugal", Language::PortuguesePortugal},
         {"Romanian", Language::Romanian},
         {"Russian", Language::Russian},
         {"SerboCroatian", Language::SerboCroatian},
         {"SerbianCyrillic", Language::SerbianCyrillic},
         {"SerbianLatin", Language::SerbianLatin},
         {"Slovak", Language::Slovak},
         {"Slovenian", Language::Slovenian},
         {"Spanish", Language::Spanish},
         {"Swedish", Language::Swedish},
         {"Thai", Language::Thai},
         {"Turkish", Language::Turkish},
         {"Ukrainian", Language::Ukrainian},
         {"Vietnamese", Language::Vietnamese}}};
    // A linear scan of at most 51 comparisons; the names are all different, so the order of the
    // entries does not affect the result.
    for (const auto& [text, value] : kNames) {
        if (text == name) return value;
    }
    // Keeps an unknown name distinct from the valid answer Unspecified.
    return std::nullopt;
}

}  // namespace framework
