#pragma once
// One web request as the caller describes it: GET, a raw POST body, or form fields sent
// as application/x-www-form-urlencoded.

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace framework {

struct WebRequestInfo {
    enum class Method : std::uint8_t { Get, Post };

    std::string uri;  // http://, https:// or file://
    Method method = Method::Get;
    std::vector<std::uint8_t> body;  // POST body (raw, or the encoded form)
    std::string contentType;         // POST only; default application/octet-stream
    std::vector<std::pair<std::string, std::string>> headers;
    int priority = 0;              // higher starts first when requests wait for a slot
    std::optional<float> timeout;  // seconds from start; the component's timeout otherwise
    std::any userData;

    static WebRequestInfo Get(std::string uri, std::any userData = {}, int priority = 0);
    static WebRequestInfo PostBytes(std::string uri, std::vector<std::uint8_t> body,
                                    std::any userData = {}, int priority = 0);
    // Fields are percent-encoded in the given order ("a=1&b=x%20y").
    static WebRequestInfo PostForm(std::string uri,
                                   const std::vector<std::pair<std::string, std::string>>& fields,
                                   std::any userData = {}, int priority = 0);
    static std::string EncodeForm(const std::vector<std::pair<std::string, std::string>>& fields);
};

}  // namespace framework
