#pragma once
// Base64 (RFC 4648, standard alphabet, '=' padding) encoding and strict decoding.

#include <string>
#include <string_view>

namespace framework {

class Base64 {
public:
    Base64() = delete;

    static std::string Encode(std::string_view data);
    // False with `error` set for a length not a multiple of 4, a character outside the
    // alphabet (white space included), padding anywhere but at the end, or non-zero bits
    // after the last encoded byte.
    static bool Decode(std::string_view text, std::string& out, std::string* error = nullptr);
};

}  // namespace framework
