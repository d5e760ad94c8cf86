#pragma once
// Posted when a web request got its whole answer (a 2xx status, or a file:// read).

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/GameEventArgs.h"
#include "framework/ReferencePool.h"

namespace framework {

class WebRequestSuccessEventArgs final : public GameEventArgs {
public:
    static constexpr int EventId = MakeEventId("framework.WebRequestSuccess");
    int Id() const override { return EventId; }

    int SerialId = 0;
    std::string WebRequestUri;
    long HttpStatus = 0;  // 0 for file:// addresses
    std::vector<std::uint8_t> WebResponseBytes;
    std::any UserData;

    const std::vector<std::uint8_t>& GetWebResponseBytes() const { return WebResponseBytes; }
    // The body as text (UTF-8 is assumed, nothing is converted).
    std::string_view Text() const {
        return {reinterpret_cast<const char*>(WebResponseBytes.data()), WebResponseBytes.size()};
    }

    static WebRequestSuccessEventArgs* Create(int serialId, std::string uri, long status,
                                              std::vector<std::uint8_t> bytes, std::any userData) {
        auto* e = ReferencePool::Acquire<WebRequestSuccessEventArgs>();
        e->SerialId = serialId;
        e->WebRequestUri = std::move(uri);
        e->HttpStatus = status;
        e->WebResponseBytes = std::move(bytes);
        e->UserData = std::move(userData);
        return e;
    }
    void Clear() override {
        SerialId = 0;
        WebRequestUri.clear();
        HttpStatus = 0;
        WebResponseBytes.clear();
        UserData.reset();
    }
};

}  // namespace framework
