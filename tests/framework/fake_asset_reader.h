#pragma once
// An asset reader for the framework tests: holds each request until the test delivers it,
// answering with the bytes of a named fake file or with a failure.

#include <map>
#include <string>
#include <vector>

#include "framework/AssetBytesReader.h"

namespace framework_test {

class FakeAssetReader {
public:
    struct Request {
        std::string assetName;
        int priority;
        framework::AssetBytesReader::Success success;
        framework::AssetBytesReader::Failure failure;
    };

    framework::AssetBytesReader::Read Reader() {
        return [this](const std::string& name, int priority,
                      framework::AssetBytesReader::Success success,
                      framework::AssetBytesReader::Failure failure) {
            pending.push_back({name, priority, std::move(success), std::move(failure)});
        };
    }

    // Answers every pending request: files found get their bytes, others fail.
    void DeliverAll() {
        auto requests = std::move(pending);
        pending.clear();
        for (auto& r : requests) {
            auto it = files.find(r.assetName);
            if (it == files.end()) {
                r.failure("Asset '" + r.assetName + "' is not exist.");
            } else {
                r.success(it->second);
            }
        }
    }

    std::map<std::string, std::string> files;
    std::vector<Request> pending;
};

}  // namespace framework_test
