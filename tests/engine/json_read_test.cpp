// The shared JSON reader: nesting limit, repeated keys, library errors as messages, and
// number reads that refuse what the target type cannot hold.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/JsonRead.h"

namespace {

using engine::JsonRead;

// Runs JsonRead over small JSON texts and compares both the outcome and the message. Parse gets
// whole texts, Number gets values the library has already parsed, and Value looks members up in an
// object and throws where the other two return false. Nested and NestedObjects build inputs of a
// chosen depth, so the nesting limit can be tested exactly at its edge and far beyond it.
std::string Nested(int depth, char open, char close) {
    return std::string(static_cast<std::size_t>(depth), open) +
           std::string(static_cast<std::size_t>(depth), close);
}

// Depth 2 gives {"a":{"a":1}}. The innermost object needs a value to be valid JSON, hence the 1,
// and each object holds its key once, so only the depth can be refused.
std::string NestedObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{\"a\":";
    text += "1";
    for (int i = 0; i < depth; ++i) text += "}";
    return text;
}

TEST(JsonRead, RefusesWhatTheLibraryWouldAcceptSilentlyOrCrashOn) {
    struct Case {
        std::string text;
        std::string error;  // empty: accepted
    };
    // In the "secret" case the second line has two spaces, the quoted key in columns 3 to 10, a
    // colon, a space and "tru" in 13 to 15. The literal breaks at the blank after it, column 16.
    const Case cases[] = {
        {R"({"a": [1, {"b": null}], "c": "x"})", ""},
        {Nested(JsonRead::kMaxDepth, '[', ']'), ""},
        {Nested(JsonRead::kMaxDepth + 1, '[', ']'), "nesting deeper than 128 levels"},
        {Nested(65000, '[', ']'), "nesting deeper than 128 levels"},
        {NestedObjects(65000), "nesting deeper than 128 levels"},
        {R"({"a": 1, "a": 2})", "the key \"a\" appears twice in one object"},
        {R"({"x": {"name": "../x", "name": "ok"}})", "the key \"name\" appears twice"},
        // The same key in two different objects is fine.
        {R"([{"a": 1}, {"a": 2}, {"b": {"a": 3}}])", ""},
        {R"({"v": 1e400})", "number overflow parsing '1e400'"},
        {"{\n  \"secret\": tru }", "line 2, column 16: JSON syntax error"},
        {"", "JSON syntax error"},
        {"[1] 2", "JSON syntax error"},
    };
    for (const Case& c : cases) {
        nlohmann::json plain;
        nlohmann::ordered_json ordered;
        std::string plainError;
        std::string orderedError;
        // Both document types go through the same text because key order is handled differently in
        // each; the messages must still match exactly.
        const bool plainOk = JsonRead::Parse(c.text, plain, plainError);
        const bool orderedOk = JsonRead::Parse(c.text, ordered, orderedError);
        // The deepest object case is 390001 characters long, so failure output shows only the
        // start.
        const std::string shown = c.text.substr(0, 60);
        EXPECT_EQ(plainOk, c.error.empty()) << shown << ": " << plainError;
        EXPECT_EQ(orderedOk, c.error.empty()) << shown << ": " << orderedError;
        EXPECT_EQ(plainError, orderedError);
        if (!c.error.empty()) {
            EXPECT_NE(plainError.find(c.error), std::string::npos) << shown << ": " << plainError;
            EXPECT_TRUE(plain.is_null());
        }
    }
}

TEST(JsonRead, SyntaxErrorsNeverQuoteTheInput) {
    std::string error;
    nlohmann::json out;
    // The stray x comes after the token's value has been read. The library's own message would
    // quote the last text read and begin with "[json.exception".
    EXPECT_FALSE(JsonRead::Parse(R"({"token": "hunter2" x})", out, error));
    EXPECT_EQ(error.find("hunter2"), std::string::npos) << error;
    EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
}

TEST(JsonRead, NumbersAreReadWithoutNarrowing) {
    struct Case {
        const char* text;
        bool asInt;       // fits an int32
        bool asUint64;    // fits a uint64
        bool asFloat;     // fits a float
        const char* why;  // part of the int32 refusal
    };
    // 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits. 3.0 counts as whole, 3.5 does
    // not. Fitting a float concerns range, not precision: 2147483647 is accepted although a float
    // cannot hold it exactly.
    const Case cases[] = {
        {"0", true, true, true, ""},
        {"-2147483648", true, false, true, ""},
        {"2147483647", true, true, true, ""},
        {"2147483648", false, true, true, "does not fit a 32-bit whole number"},
        {"4294967297", false, true, true, "4294967297 does not fit"},
        {"18446744073709551615", false, true, true, "18446744073709551615 does not fit"},
        {"-1", true, false, true, ""},
        {"3.0", true, true, true, ""},
        {"3.5", false, false, true, "3.5 does not fit"},
        {"3e34", false, false, true, "does not fit"},
        {"1e300", false, false, false, "does not fit"},
        {"-1e300", false, false, false, "does not fit"},
        {"\"7\"", false, false, false, "expected a number, got string"},
        {"true", false, false, false, "expected a number"},
    };
    for (const Case& c : cases) {
        const auto j = nlohmann::json::parse(c.text);
        std::int32_t i = 0;
        std::uint64_t u = 0;
        float f = 0;
        std::string error;
        EXPECT_EQ(JsonRead::Number(j, i, error), c.asInt) << c.text;
        // The message has to be checked here, since the next two reads share the same error
        // string.
        if (!c.asInt) {
            EXPECT_NE(error.find(c.why), std::string::npos) << c.text << ": " << error;
        }
        EXPECT_EQ(JsonRead::Number(j, u, error), c.asUint64) << c.text;
        EXPECT_EQ(JsonRead::Number(j, f, error), c.asFloat) << c.text;
    }
    // A double takes anything finite.
    double d = 0;
    std::string error;
    EXPECT_TRUE(JsonRead::Number(nlohmann::json::parse("1e300"), d, error));
    EXPECT_EQ(d, 1e300);
}

TEST(JsonRead, ValueReadsMembersOrThrowsNamingThem) {
    // The fallback's type selects the type to read: 0 asks for an int, std::string() for a string.
    const auto j = nlohmann::json::parse(R"({"n": 4294967297, "s": "x", "ok": 5})");
    EXPECT_EQ(JsonRead::Value(j, "ok", 0), 5);
    EXPECT_EQ(JsonRead::Value(j, "missing", 9), 9);
    EXPECT_EQ(JsonRead::Value(j, "s", std::string()), "x");
    try {
        (void)JsonRead::Value(j, "n", 0);
        FAIL() << "4294967297 was read as an int";
    } catch (const engine::JsonReadError& e) {
        EXPECT_STREQ(e.what(), "n: 4294967297 does not fit a 32-bit whole number");
    }
    // The fallback covers a missing member only; one that is present with the wrong type throws.
    EXPECT_THROW((void)JsonRead::Value(j, "s", 0), engine::JsonReadError);
    EXPECT_THROW((void)JsonRead::Value(j, "ok", std::string()), engine::JsonReadError);
}

}  // namespace
