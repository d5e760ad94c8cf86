/*
 * Parses JSON text in one pass, with a callback that checks structure while the library is still
 * working. Both Parse overloads go through one template, which gives each call a fresh guard and
 * turns the exceptions it catches into a bool and a message. A refusal thrown by the guard and a
 * syntax error raised by the library therefore reach the caller in the same form.
 */
#include "engine/JsonRead.h"

#include <unordered_set>
#include <vector>

namespace engine {
namespace {

// "line 3, column 14" of a byte offset into the text.
std::string LineColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library's parse message without its own position prefix and without the quoted
// input ("; last read: '...'").
std::string ParseWhat(const nlohmann::json::parse_error& e) {
    std::string what = JsonRead::Message(e);
    if (const auto colon = what.find(": ");
        what.starts_with("parse error") && colon != std::string::npos) {
        what.erase(0, colon + 2);
    }
    if (const auto quoted = what.find("; last read:"); quoted != std::string::npos) {
        what.erase(quoted);
    }
    if (what.starts_with("syntax error ")) what.erase(0, 13);
    return what;
}

// Watches the parse as it goes: refuses nesting past the limit before the library goes
// deeper, and a key seen before in the same object.
template <typename J>
class ParseGuard {
public:
    bool operator()(int depth, nlohmann::json::parse_event_t event, J& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                // `depth` counts the containers around this one.
                if (depth + 1 > JsonRead::kMaxDepth) {
                    // With a limit of 128, the 129th open container arrives with a depth of 128
                    // and is refused.
                    throw JsonReadError("nesting deeper than " +
                                        std::to_string(JsonRead::kMaxDepth) + " levels");
                }
                // Arrays get a key set too, though it stays empty, so both stacks grow and shrink
                // together and an end event pops its own container.
                m_Keys.emplace_back();
                m_IsObject.push_back(event == Event::object_start);
                break;
            case Event::object_end:
            case Event::array_end:
                m_Keys.pop_back();
                m_IsObject.pop_back();
                break;
            case Event::key:
                if (!m_Keys.empty() && m_IsObject.back() &&
                    !m_Keys.back().insert(parsed.template get_ref<const std::string&>()).second) {
                    throw JsonReadError("the key \"" +
                                        parsed.template get_ref<const std::string&>() +
                                        "\" appears twice in one object");
                }
                break;
            case Event::value:
                break;
        }
        // True keeps the value; false would make the library drop it from the result.
        return true;
    }

private:
    std::vector<std::unordered_set<std::string>> m_Keys;
    std::vector<bool> m_IsObject;
};

template <typename J>
bool ParseWith(std::string_view text, J& out, std::string& error) {
    try {
        ParseGuard<J> guard;
        // std::ref lets copies of the callback share this one guard and its stacks. The two flags
        // ask for exceptions and refuse comments in the text.
        out = J::parse(text, std::ref(guard), true, false);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // The library counts bytes from 1 and LineColumn from 0, so byte 5 becomes offset 4; a 0
        // stays 0 instead of wrapping around.
        error =
            LineColumn(text, e.byte > 0 ? e.byte - 1 : 0) + ": JSON syntax error: " + ParseWhat(e);
    } catch (const JsonReadError& e) {
        error = e.what();
    } catch (const nlohmann::json::exception& e) {
        // Numbers beyond the double range ("1e400") arrive as out_of_range.
        error = JsonRead::Message(e);
    } catch (const std::bad_alloc&) {
        error = "not enough memory to read it";
    }
    // A parse that threw assigned nothing, so `out` may still hold the caller's earlier value; it
    // becomes null here.
    out = J();
    return false;
}

}  // namespace

bool JsonRead::Parse(std::string_view text, nlohmann::json& out, std::string& error) {
    return ParseWith(text, out, error);
}

bool JsonRead::Parse(std::string_view text, nlohmann::ordered_json& out, std::string& error) {
    return ParseWith(text, out, error);
}

std::string JsonRead::Message(const std::exception& e) {
    std::string text = e.what();
    if (text.starts_with("[json.exception.")) {
        if (const auto end = text.find("] "); end != std::string::npos) text.erase(0, end + 2);
    }
    return text;
}

}  // namespace engine
