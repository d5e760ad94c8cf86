// The version list of the content server: every accepted list writes back to JSON that
// reads again to the same list, and no accepted name can leave the cache folder.

#include <string>

#include "FuzzSupport.h"
#include "framework/ResourcePath.h"
#include "framework/VersionList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::string error;
    const auto list = framework::VersionList::Parse(fuzz::Text(data, size), "fuzz.json", error);
    if (!list) {
        fuzz::Require(!error.empty(), "a refused list names a reason");
        return 0;
    }
    for (const auto& file : list->Files()) {
        fuzz::Require(framework::ResourcePath::IsValid(file.name), "every name stays in the cache");
        fuzz::Require(file.length >= 0, "lengths are not negative");
    }
    const auto again = framework::VersionList::Parse(list->ToJson(), "again.json", error);
    fuzz::Require(again.has_value(), "a list read back from its own JSON reads again");
    fuzz::Require(again->ToJson() == list->ToJson(), "a list's JSON is stable across a round trip");
    return 0;
}
