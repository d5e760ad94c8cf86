// Data tables in the binary row form, read as several row classes with different columns.

#include <string>

#include "FuzzSupport.h"
#include "TableRows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    fuzz::ParseAsEveryRowType(fuzz::Text(data, size), true);
    return 0;
}
