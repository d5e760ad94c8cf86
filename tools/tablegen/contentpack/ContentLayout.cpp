/*
 * Decides from path and name patterns which group a picture file belongs to and whether that group
 * ships with the application. PictureGroup yields a base name, and IsShippedPicture matches such a
 * name against numbered prefixes, asking the ThemeInfo table only for theme covers.
 * CheckThemeNames uses the same table to compare its name keys with the default dictionary.
 * Nothing is stored between calls; tables and dictionaries come in as parameters.
 */
#include "contentpack/ContentLayout.h"

#include "contentpack/CellParser.h"
#include "contentpack/DictionarySet.h"
#include "contentpack/TableSet.h"

namespace contentpack {

namespace {

bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The numbers after `prefix`, split on '_': "GameTheme_3_1" with prefix "GameTheme_" → 3, 1.
std::vector<int> NumbersAfter(const std::string& name, const std::string& prefix) {
    std::vector<int> numbers;
    if (!StartsWith(name, prefix)) return numbers;
    const std::string rest = name.substr(prefix.size());
    size_t start = 0;
    // The <= lets a trailing '_' produce one last empty piece, which fails to parse: "3_" gives an
    // empty list, not 3.
    while (start <= rest.size()) {
        const size_t end = rest.find('_', start);
        const auto piece = rest.substr(start, end == std::string::npos ? end : end - start);
        const auto value = CellParser::ParseInt(piece);
        // ParseInt also takes signs and outer spaces, so the digit test keeps "+3" from counting
        // as 3.
        if (!value || piece.find_first_not_of("0123456789") != std::string::npos) return {};
        numbers.push_back(*value);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return numbers;
}

bool IsFreeTheme(const TableSet& tables, int themeNumber) {
    const auto* themes = tables.Find("ThemeInfo");
    if (themes == nullptr) return false;
    // Group names count themes from 1 and the lookup from 0: theme 3 is looked up as 2.
    const auto* row = themes->FindRow(themeNumber - 1);
    return row != nullptr && std::get<std::int32_t>(row->row.values[3]) == 0;
}

}  // namespace

std::string ContentLayout::PictureGroup(const std::string& relativePath) {
    const std::string marker = ResourcesRoot() + "/Modules/";
    if (!StartsWith(relativePath, marker)) return {};
    const size_t atlas = relativePath.rfind("/Atlas/");
    if (atlas == std::string::npos) return {};
    // Skips the 7 characters of "/Atlas/"; a slash in what remains means the file lies in a
    // subfolder and has no group.
    const std::string file = relativePath.substr(atlas + 7);
    if (file.find('/') != std::string::npos) return {};
    for (const std::string extension : {".atlas", ".png"}) {
        if (EndsWith(file, extension)) return file.substr(0, file.size() - extension.size());
    }
    return {};
}

bool ContentLayout::IsShippedPicture(const std::string& group, const TableSet& tables) {
    // The count of numbers is part of the pattern: GameStage_5 is decided here, while
    // GameStage_5_1 falls through and ends as not shipped.
    if (const auto n = NumbersAfter(group, "GameStage_"); n.size() == 1)
        return n[0] >= 1 && n[0] <= 9;
    if (const auto n = NumbersAfter(group, "GameStageS_"); n.size() == 1) return n[0] == 1;
    if (const auto n = NumbersAfter(group, "GameTheme_"); n.size() == 2)
        return n[0] == 1 || n[1] == 1;
    if (group == "GameThemeCover_Theme") return true;
    if (const auto n = NumbersAfter(group, "GameThemeCover_"); n.size() == 1) {
        return IsFreeTheme(tables, n[0]);
    }
    return false;
}

void ContentLayout::CheckThemeNames(const TableSet& tables, const DictionarySet& dictionaries,
                                    Diagnostics& diagnostics) {
    const auto* themes = tables.Find("ThemeInfo");
    const auto english = dictionaries.Default().find(DictionarySet::Languages().front());
    // Without the table or the English texts nothing can be compared, and no error is added here.
    if (themes == nullptr || english == dictionaries.Default().end()) return;
    for (const auto& row : themes->Rows()) {
        const auto& key = std::get<std::string>(row.row.values[0]);
        bool found = false;
        for (const auto& [k, text] : english->second) found |= k == key;
        if (!found) {
            diagnostics.Error(themes->FileName(), row.line, 4,
                              "theme name key '" + key + "' is not in the default dictionary");
        }
    }
}

}  // namespace contentpack
