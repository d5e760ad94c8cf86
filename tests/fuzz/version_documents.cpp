// The version documents: the built-in build record, the server's version record and the
// game configuration.

#include <string>

#include "FuzzSupport.h"
#include "game/app/BuildInfo.h"
#include "game/data/QKConfigComponent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const auto text = fuzz::Text(data, size);
    (void)game::BuildInfo::Parse(text);
    (void)game::VersionInfo::Parse(text);
    game::QKConfigComponent config;
    std::string error;
    const bool ok = config.LoadFromText(text, &error);
    fuzz::Require(ok || !error.empty(), "a refused configuration names a reason");
    return 0;
}
