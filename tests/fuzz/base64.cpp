// Base64 text (native-bridge payloads): what decodes encodes and decodes back the same.

#include <string>

#include "FuzzSupport.h"
#include "framework/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::string out;
    std::string error;
    if (!framework::Base64::Decode(fuzz::Text(data, size), out, &error)) return 0;
    std::string back;
    fuzz::Require(framework::Base64::Decode(framework::Base64::Encode(out), back, &error),
                  "encoded output decodes");
    fuzz::Require(back == out, "encoded output decodes to the same bytes");
    return 0;
}
