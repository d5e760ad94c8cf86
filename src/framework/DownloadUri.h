#pragma once
// Addresses of the content server: a resource file's address from the update prefix and its
// asset path, and the rule for which redirects a download may follow.

#include <string>
#include <string_view>

namespace framework {

class DownloadUri {
public:
    DownloadUri() = delete;

    // Percent-encodes everything but unreserved characters and "/" (names may hold spaces).
    static std::string EncodePath(std::string_view path);
    // The prefix as an address: http(s) and file addresses as they are (without a trailing
    // "/"), a plain absolute folder as a file address. Empty for anything else.
    static std::string NormalizePrefix(std::string_view prefix);
    // prefix + "/" + the encoded asset path; empty when the prefix is unusable.
    static std::string ForFile(std::string_view prefix, std::string_view assetName);
    // Whether a download of `from` may follow a redirect to `to`: only http(s), only to the
    // same host and port, never from https down to http. Otherwise `why` says why not.
    static bool MayRedirect(const std::string& from, const std::string& to, std::string& why);
    // http or https (the schemes that answer with status codes, ranges and redirects).
    static bool IsHttp(std::string_view uri);
    // Whether fetching from `uri` needs no network: a file address, or an http(s) address on
    // the loopback interface (localhost, 127.x.x.x, ::1). A content tree on the player's own
    // machine is reachable with every network adapter down.
    static bool IsOnThisMachine(const std::string& uri);
};

}  // namespace framework
