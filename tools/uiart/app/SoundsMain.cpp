// pictavo_sounds: synthesises the game's sounds named by the sound table.
//
//   pictavo_sounds --table assets/DataTables/SoundInfo.tsv --out DIR
//
// Writes DIR/Assets/GameMain/QKResources/Sounds/{AssetName}.ogg for every row; a row whose
// asset has no recipe is an error, so the table and the sounds cannot drift apart.

#include <cstdio>
#include <string>

#include "uiart/SoundBuilder.h"
#include "uiart/SoundTable.h"

int main(int argc, char** argv) {
    std::string table, out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--table" && i + 1 < argc) {
            table = argv[++i];
        } else if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "usage: pictavo_sounds --table SoundInfo.tsv --out DIR\n");
            return 2;
        }
    }
    if (table.empty() || out.empty()) {
        std::fprintf(stderr, "usage: pictavo_sounds --table SoundInfo.tsv --out DIR\n");
        return 2;
    }
    std::vector<uiart::SoundTable::Row> rows;
    std::string error;
    if (!uiart::SoundTable::Load(table, rows, error) ||
        !uiart::SoundBuilder::BuildAll(rows, out, error)) {
        std::fprintf(stderr, "pictavo_sounds: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
