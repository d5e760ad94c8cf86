/*
 * Builds the addresses that files are fetched from and judges addresses by their scheme, host and
 * port. ForFile passes the prefix through NormalizePrefix and appends the encoded asset path. The
 * checks on existing addresses first compare literal, case-sensitive scheme prefixes, then let
 * libcurl's URL parser take the address apart. Nothing here keeps state or touches the network.
 */
#include "framework/DownloadUri.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <cctype>
#include <memory>

namespace framework {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

struct UrlParts {
    std::string scheme, host, port;
};

// Fails unless scheme, host and port can all be read, and may leave `parts` partly filled then. A
// file address has no default port, so without an explicit one it fails here.
bool Split(const std::string& uri, UrlParts& parts) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    if (!url || curl_url_set(url.get(), CURLUPART_URL, uri.c_str(), 0) != CURLUE_OK) return false;
    auto get = [&](CURLUPart part, std::string& out, unsigned flags) {
        char* value = nullptr;
        if (curl_url_get(url.get(), part, &value, flags) != CURLUE_OK) return false;
        out = value;
        curl_free(value);
        return true;
    };
    return get(CURLUPART_SCHEME, parts.scheme, 0) && get(CURLUPART_HOST, parts.host, 0) &&
           get(CURLUPART_PORT, parts.port, CURLU_DEFAULT_PORT);
}

}  // namespace

std::string DownloadUri::EncodePath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (const char c : path) {
        // Bytes above 127 may be negative as plain char, and the shift below would then index
        // outside kHex. "é" in UTF-8 (C3 A9) becomes "%C3%A9".
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~' ||
                           c == '/';
        // "%" is not plain, so encoding twice changes the result: a space gives "%20", then
        // "%2520".
        if (plain) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[u >> 4]);
            out.push_back(kHex[u & 15]);
        }
    }
    return out;
}

bool DownloadUri::IsHttp(std::string_view uri) {
    return StartsWith(uri, "http://") || StartsWith(uri, "https://");
}

bool DownloadUri::IsOnThisMachine(const std::string& uri) {
    if (StartsWith(uri, "file://")) return true;
    if (!IsHttp(uri)) return false;
    UrlParts parts;
    if (!Split(uri, parts)) return false;
    std::string host = parts.host;
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    // A dotted address, not a name that merely starts with "127.".
    in_addr v4{};
    return inet_pton(AF_INET, host.c_str(), &v4) == 1 &&
           (ntohl(v4.s_addr) >> 24) == 127;
}

std::string DownloadUri::NormalizePrefix(std::string_view prefix) {
    std::string uri;
    if (IsHttp(prefix) || StartsWith(prefix, "file://")) {
        // Taken as already encoded; only a plain folder goes through EncodePath.
        uri = prefix;
    } else if (StartsWith(prefix, "/")) {
        uri = "file://" + EncodePath(prefix);
    } else {
        return {};
    }
    while (!uri.empty() && uri.back() == '/') uri.pop_back();
    return uri;
}

std::string DownloadUri::ForFile(std::string_view prefix, std::string_view assetName) {
    std::string base = NormalizePrefix(prefix);
    if (base.empty()) return {};
    return base + "/" + EncodePath(assetName);
}

bool DownloadUri::MayRedirect(const std::string& from, const std::string& to, std::string& why) {
    if (!IsHttp(to)) {
        why = "only http and https redirects are followed";
        return false;
    }
    UrlParts a, b;
    if (!Split(from, a) || !Split(to, b)) {
        why = "the address does not parse";
        return false;
    }
    if (a.host != b.host) {
        why = "it leads to another host";
        return false;
    }
    // Tested before the port, since a downgrade between default ports (443 to 80) would otherwise
    // be reported as a port change.
    if (a.scheme == "https" && b.scheme != "https") {
        why = "it leaves https";
        return false;
    }
    // An upgrade to https moves from the default port to the default port; any other port
    // change is another server.
    const bool upgrade = a.scheme == "http" && b.scheme == "https";
    // So http on 80 may go to https on 443, but 8080 to 8443 is refused, and so is 8080 to 8080
    // when the scheme changes.
    const bool samePort = upgrade ? a.port == "80" && b.port == "443" : a.port == b.port;
    if (!samePort) {
        why = "it leads to another port";
        return false;
    }
    return true;
}

}  // namespace framework
