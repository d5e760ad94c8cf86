#pragma once
// How the data-table store and the localization manager read their asset files: a function
// the game wires to the resource component (tests pass a fake). It starts an asynchronous
// read of one asset path and later calls exactly one of the two callbacks on the main
// thread. The bytes handed to `success` are valid only during that call.

#include <functional>
#include <string>
#include <string_view>

namespace framework {

struct AssetBytesReader {
    using Success = std::function<void(std::string_view bytes)>;
    using Failure = std::function<void(const std::string& errorMessage)>;
    using Read = std::function<void(const std::string& assetName, int priority, Success success,
                                    Failure failure)>;
};

}  // namespace framework
