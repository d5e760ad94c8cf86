#pragma once
// A pooled event record for the framework tests: a channel id, a key and a number.

#include <string>

#include "framework/GameEventArgs.h"
#include "framework/ReferencePool.h"

namespace framework_test {

class TestEventArgs final : public framework::GameEventArgs {
public:
    int Id() const override { return channel; }
    void Clear() override {
        channel = 0;
        key.clear();
        value = 0;
    }
    static TestEventArgs* Create(int channel, std::string key, int value = 0) {
        auto* e = framework::ReferencePool::Acquire<TestEventArgs>();
        e->channel = channel;
        e->key = std::move(key);
        e->value = value;
        return e;
    }

    int channel = 0;
    std::string key;
    int value = 0;
};

}  // namespace framework_test
