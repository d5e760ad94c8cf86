/*
 * Builds descriptions of GET, raw POST and form POST requests, and turns form fields into one
 * encoded string. The builders are layered: a form post encodes its fields and hands the bytes to
 * the raw post, which starts from the GET description and then sets what differs. Nothing is sent
 * here.
 */
#include "framework/WebRequestInfo.h"

namespace framework {

namespace {

// Works byte by byte, so a character of several UTF-8 bytes becomes several escapes: C3 A9 gives
// %C3%A9. A space gives %20, not '+'.
void AppendEncoded(std::string& out, const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char ch : text) {
        // Where char is signed, a byte from 0x80 up would be negative and index kHex out of range.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
}

}  // namespace

WebRequestInfo WebRequestInfo::Get(std::string uri, std::any userData, int priority) {
    WebRequestInfo info;
    info.uri = std::move(uri);
    info.userData = std::move(userData);
    info.priority = priority;
    return info;
}

WebRequestInfo WebRequestInfo::PostBytes(std::string uri, std::vector<std::uint8_t> body,
                                         std::any userData, int priority) {
    WebRequestInfo info = Get(std::move(uri), std::move(userData), priority);
    info.method = Method::Post;
    info.body = std::move(body);
    info.contentType = "application/octet-stream";
    return info;
}

WebRequestInfo WebRequestInfo::PostForm(
    std::string uri, const std::vector<std::pair<std::string, std::string>>& fields,
    std::any userData, int priority) {
    const std::string encoded = EncodeForm(fields);
    WebRequestInfo info =
        PostBytes(std::move(uri), std::vector<std::uint8_t>(encoded.begin(), encoded.end()),
                  std::move(userData), priority);
    // Must follow PostBytes, which has just set the octet-stream type.
    info.contentType = "application/x-www-form-urlencoded";
    return info;
}

std::string WebRequestInfo::EncodeForm(
    const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out.push_back('&');
        AppendEncoded(out, name);
        out.push_back('=');
        AppendEncoded(out, value);
    }
    return out;
}

}  // namespace framework
