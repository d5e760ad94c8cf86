/*
 * Reports a finished dictionary read to event handlers, with its duration and the caller's user
 * data, in a pooled record filled by Create and emptied by Clear.
 */
#pragma once
// Posted when a dictionary asset was read and parsed.

#include <any>
#include <string>

#include "framework/GameEventArgs.h"
#include "framework/ReferencePool.h"

namespace framework {

class LoadDictionarySuccessEventArgs final : public GameEventArgs {
public:
    static constexpr int EventId = MakeEventId("framework.LoadDictionarySuccess");
    int Id() const override { return EventId; }

    std::string DictionaryAssetName;
    float Duration = 0.0f;  // seconds from the request to the parsed dictionary
    std::any UserData;

    // The record belongs to the pool: pass it to EventSystem::Fire, never delete it.
    static LoadDictionarySuccessEventArgs* Create(std::string assetName, float duration,
                                                  std::any userData) {
        auto* e = ReferencePool::Acquire<LoadDictionarySuccessEventArgs>();
        e->DictionaryAssetName = std::move(assetName);
        e->Duration = duration;
        e->UserData = std::move(userData);
        return e;
    }
    // Resetting UserData also releases whatever the caller's value owned.
    void Clear() override {
        DictionaryAssetName.clear();
        Duration = 0.0f;
        UserData.reset();
    }
};

}  // namespace framework
