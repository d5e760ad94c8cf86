// Sprite atlas indexes (.atlas JSON).

#include <string>

#include "FuzzSupport.h"
#include "engine/AtlasIndex.h"

// A refusal must fill in the error, and an accepted index may hold only entries of positive size
// and ppu. The page check's result is dropped, so there only a crash counts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::string error;
    const auto index = engine::AtlasIndex::Parse("fuzz.atlas", fuzz::Text(data, size), error);
    fuzz::Require(index.has_value() || !error.empty(), "a refused index names a reason");
    if (index) {
        for (const auto& e : index->Entries()) {
            fuzz::Require(e.rect.w > 0 && e.rect.h > 0 && e.ppu > 0,
                          "sprites have a size and a ppu");
        }
        (void)index->CheckPageSize(2048, 2048, error);
    }
    return 0;
}
