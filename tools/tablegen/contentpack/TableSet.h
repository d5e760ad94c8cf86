#pragma once
// Every table source of a folder, loaded and validated together so that references from one
// table to another (music of a scene, stages of the rating list ...) can be checked.

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "contentpack/Diagnostics.h"
#include "contentpack/SourceTable.h"

namespace contentpack {

class TableSet {
public:
    // Loads every *.tsv of `folder`; each start-up table must be present.
    static TableSet Load(const std::filesystem::path& folder, Diagnostics& diagnostics);

    const SourceTable* Find(const std::string& name) const;
    const std::map<std::string, SourceTable>& Tables() const { return m_Tables; }

    // Checks the meanings the game's readers give the columns. `soundAssets` holds the
    // names (without extension) of the built sounds; empty skips the sound-file check.
    void CheckReferences(Diagnostics& diagnostics, const std::set<std::string>& soundAssets) const;

    // Writes Txt/{name}.txt and Bytes/{name}.bytes under `dataTablesFolder`.
    bool Write(const std::filesystem::path& dataTablesFolder, Diagnostics& diagnostics) const;

private:
    std::map<std::string, SourceTable> m_Tables;
};

}  // namespace contentpack
