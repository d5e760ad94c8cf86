// GZip data (the compressed version list): decoded under a cap, and what decodes packs and
// decodes back to the same bytes.

#include <string>

#include "FuzzSupport.h"
#include "framework/GZip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    constexpr std::size_t kCap = 1u << 20;  // small, so a bomb is found quickly
    std::string out;
    std::string error;
    if (!framework::GZip::Decompress(fuzz::Text(data, size), out, &error, kCap)) {
        fuzz::Require(!error.empty() && out.empty(), "a refusal names a reason and keeps nothing");
        return 0;
    }
    fuzz::Require(out.size() <= kCap && out.capacity() <= kCap + 64, "the output stays in its cap");
    std::string back;
    fuzz::Require(framework::GZip::Decompress(framework::GZip::Compress(out), back, &error, kCap),
                  "packed output decodes");
    fuzz::Require(back == out, "packed output decodes to the same bytes");
    return 0;
}
