#pragma once
// Posted when a web request failed: no connection, a timeout, a non-2xx status, an answer
// over the size limit, or an unreadable file.

#include <any>
#include <string>

#include "framework/GameEventArgs.h"
#include "framework/ReferencePool.h"

namespace framework {

class WebRequestFailureEventArgs final : public GameEventArgs {
public:
    static constexpr int EventId = MakeEventId("framework.WebRequestFailure");
    int Id() const override { return EventId; }

    int SerialId = 0;
    std::string WebRequestUri;
    long HttpStatus = 0;  // the server's status when one was received, else 0
    bool TimedOut = false;
    std::string ErrorMessage;
    std::any UserData;

    static WebRequestFailureEventArgs* Create(int serialId, std::string uri, long status,
                                              bool timedOut, std::string error, std::any userData) {
        auto* e = ReferencePool::Acquire<WebRequestFailureEventArgs>();
        e->SerialId = serialId;
        e->WebRequestUri = std::move(uri);
        e->HttpStatus = status;
        e->TimedOut = timedOut;
        e->ErrorMessage = std::move(error);
        e->UserData = std::move(userData);
        return e;
    }
    void Clear() override {
        SerialId = 0;
        WebRequestUri.clear();
        HttpStatus = 0;
        TimedOut = false;
        ErrorMessage.clear();
        UserData.reset();
    }
};

}  // namespace framework
