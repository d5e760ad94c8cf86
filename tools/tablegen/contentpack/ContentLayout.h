#pragma once
// Where things live in the shipped resource tree and the content-server tree, and which
// picture groups ship with the application. The one place that knows the game's asset
// path scheme on the content side.

#include <string>

#include "contentpack/Diagnostics.h"

namespace contentpack {

class TableSet;
class DictionarySet;

class ContentLayout {
public:
    static std::string ResourcesRoot() { return "Assets/GameMain/QKResources"; }
    static std::string DataTablesFolder() { return ResourcesRoot() + "/DataTables"; }
    static std::string FontsFolder() { return ResourcesRoot() + "/Fonts"; }
    static std::string SoundsFolder() { return ResourcesRoot() + "/Sounds"; }
    // Built into the application, never downloaded: build record, version record and the
    // dictionary of the launch texts.
    static std::string BuiltinFolder() { return "Assets/GameMain/Builtin"; }
    static std::string BuiltinDictionaryFile() {
        return BuiltinFolder() + "/DefaultDictionary.json";
    }

    // The resource group of a generated picture file: its atlas name (the file's base name
    // for "Modules/{folder}/Atlas/{atlas}.atlas|.png"), empty for anything else.
    static std::string PictureGroup(const std::string& relativePath);
    // Picture groups shipped inside the application: stages 1-9 with their list pictures,
    // the first picture of every theme, every picture of the first theme, the album list
    // covers and the picture covers of free themes.
    static bool IsShippedPicture(const std::string& group, const TableSet& tables);

    // Every theme name of ThemeInfo must be a key of the default dictionary.
    static void CheckThemeNames(const TableSet& tables, const DictionarySet& dictionaries,
                                Diagnostics& diagnostics);
};

}  // namespace contentpack
