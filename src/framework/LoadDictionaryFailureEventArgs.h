/*
 * Carries a failed dictionary read to event handlers: Create fills a pooled record, Id gives its
 * channel, and Clear empties it for reuse.
 */
#pragma once
// Posted when a dictionary asset could not be read or parsed; the texts in use stay.

#include <any>
#include <string>

#include "framework/GameEventArgs.h"
#include "framework/ReferencePool.h"

namespace framework {

class LoadDictionaryFailureEventArgs final : public GameEventArgs {
public:
    // Hashed from this string at compile time; another record class using the same string would
    // share the channel.
    static constexpr int EventId = MakeEventId("framework.LoadDictionaryFailure");
    int Id() const override { return EventId; }

    std::string DictionaryAssetName;
    std::string ErrorMessage;
    std::any UserData;

    static LoadDictionaryFailureEventArgs* Create(std::string assetName, std::string errorMessage,
                                                  std::any userData) {
        auto* e = ReferencePool::Acquire<LoadDictionaryFailureEventArgs>();
        e->DictionaryAssetName = std::move(assetName);
        e->ErrorMessage = std::move(errorMessage);
        e->UserData = std::move(userData);
        return e;
    }
    // A field added to Create must be reset here too.
    void Clear() override {
        DictionaryAssetName.clear();
        ErrorMessage.clear();
        UserData.reset();
    }
};

}  // namespace framework
