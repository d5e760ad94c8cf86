// pictavo_tablegen: validates the data-table sources and the dictionaries and writes the
// game's text and binary row forms and the shipped dictionaries. Exits non-zero, listing
// every problem with file, line and column, when any source is malformed.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "contentpack/ContentLayout.h"
#include "contentpack/DictionarySet.h"
#include "contentpack/FileUtil.h"
#include "contentpack/StatisticsEnum.h"
#include "contentpack/TableSet.h"

namespace {

namespace fs = std::filesystem;

void Usage() {
    std::fprintf(stderr,
                 "usage: pictavo_tablegen --tables DIR --dictionaries DIR --out DIR\n"
                 "       pictavo_tablegen --tables DIR --statistics-header FILE\n"
                 "  --tables        folder of the *.tsv table sources\n"
                 "  --dictionaries  folder with {Language}/Default.json and Builtin.json\n"
                 "  --out           output root (files land under Assets/GameMain/...)\n"
                 "  --statistics-header  writes the statistics event enumeration to FILE\n");
}

// Writes the statistics enumeration; the file is left alone when its text is the same, so
// the code that includes it is not rebuilt for nothing.
int WriteStatisticsHeader(const fs::path& tables, const fs::path& header) {
    contentpack::Diagnostics diagnostics;
    const auto table =
        contentpack::SourceTable::Load((tables / "StatisticsInfo.tsv").string(), diagnostics);
    std::string text;
    if (table) text = contentpack::StatisticsEnum::Header(*table, diagnostics);
    if (!table || diagnostics.HasErrors()) {
        std::fputs(diagnostics.Joined().c_str(), stderr);
        std::fprintf(stderr, "pictavo_tablegen: the statistics enumeration was not written\n");
        return 1;
    }
    if (!contentpack::WriteFileIfChanged(header, text, diagnostics)) {
        std::fputs(diagnostics.Joined().c_str(), stderr);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path tables, dictionaries, out, statisticsHeader;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--tables")
            tables = argv[i + 1];
        else if (option == "--dictionaries")
            dictionaries = argv[i + 1];
        else if (option == "--out")
            out = argv[i + 1];
        else if (option == "--statistics-header")
            statisticsHeader = argv[i + 1];
        else {
            Usage();
            return 2;
        }
    }
    if (!tables.empty() && !statisticsHeader.empty())
        return WriteStatisticsHeader(tables, statisticsHeader);
    if (tables.empty() || dictionaries.empty() || out.empty()) {
        Usage();
        return 2;
    }
    contentpack::Diagnostics diagnostics;
    const auto tableSet = contentpack::TableSet::Load(tables, diagnostics);
    tableSet.CheckReferences(diagnostics, {});
    const auto dictionarySet = contentpack::DictionarySet::Load(dictionaries, diagnostics);
    dictionarySet.Check(diagnostics);
    contentpack::ContentLayout::CheckThemeNames(tableSet, dictionarySet, diagnostics);
    if (diagnostics.HasErrors()) {
        std::fputs(diagnostics.Joined().c_str(), stderr);
        std::fprintf(stderr, "pictavo_tablegen: %zu problem(s); nothing written\n",
                     diagnostics.Messages().size());
        return 1;
    }
    tableSet.Write(out / contentpack::ContentLayout::DataTablesFolder(), diagnostics);
    dictionarySet.Write(out / contentpack::ContentLayout::ResourcesRoot(),
                        out / contentpack::ContentLayout::BuiltinDictionaryFile(), diagnostics);
    if (diagnostics.HasErrors()) {
        std::fputs(diagnostics.Joined().c_str(), stderr);
        return 1;
    }
    // The stamp tells the build that this run finished; it is rewritten every time.
    std::ofstream(out / "tablegen.stamp") << "ok\n";
    std::printf("pictavo_tablegen: %zu tables, %zu languages written to %s\n",
                tableSet.Tables().size(), dictionarySet.Default().size(), out.c_str());
    return 0;
}
