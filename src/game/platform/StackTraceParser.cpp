#include "game/platform/StackTraceParser.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace game {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The characters of "\s".
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsSeparator(char c) {
    return c == '/' || c == '|' || c == '\\';
}

struct Match {
    std::string_view cls;
    std::string_view method;
    std::string_view file;  // with the file form only
    std::string_view line;
    std::size_t end = 0;  // one past the last character of the frame
};

// A stretch of the line between '\r' characters. Only the one space allowed before "("
// may be a '\r'; everything from the '(' on lies within one stretch.
struct Stretch {
    std::size_t start = 0;
    // The '(' that opens the arguments must sit before `limit`: before the last ')' in the
    // short form, before the last ") " that still leaves "…/File:line" in the file form.
    std::size_t limit = kNone;
    std::string_view file;
    std::string_view line;
    std::size_t end = 0;  // where a frame whose '(' is in this stretch ends
};

Stretch ReadStretch(std::string_view text, std::size_t start, std::size_t stop, bool withFile) {
    Stretch out;
    out.start = start;
    const std::string_view s = text.substr(start, stop - start);
    const std::size_t n = s.size();
    if (!withFile) {
        const std::size_t close = s.rfind(')');
        if (close == kNone) return out;
        out.limit = start + close;
        out.end = start + close + 1;
        return out;
    }
    // The last ':' with a digit after it, the last separator at least two before it, the
    // last ") " at least two before that: the greedy ".*" parts end there.
    std::size_t colon = kNone;
    for (std::size_t i = n; i-- > 0;) {
        if (s[i] == ':' && i + 1 < n && IsDigit(s[i + 1])) {
            colon = i;
            break;
        }
    }
    if (colon == kNone || colon < 2) return out;
    std::size_t separator = kNone;
    for (std::size_t i = colon - 1; i-- > 0;) {
        if (IsSeparator(s[i])) {
            separator = i;
            break;
        }
    }
    if (separator == kNone || separator < 2) return out;
    std::size_t close = kNone;
    for (std::size_t i = separator - 1; i-- > 0;) {
        if (s[i] == ')' && s[i + 1] == ' ') {
            close = i;
            break;
        }
    }
    if (close == kNone) return out;
    std::size_t digits = colon + 1;
    while (digits < n && IsDigit(s[digits])) ++digits;
    out.limit = start + close;
    out.file = s.substr(separator + 1, colon - separator - 1);
    out.line = s.substr(colon + 1, digits - colon - 1);
    out.end = start + digits;
    return out;
}

// Reads a line once into its stretches, then finds frames from any position.
class FrameScanner {
public:
    FrameScanner(std::string_view text, bool withFile) : m_Text(text) {
        std::size_t start = 0;
        while (true) {
            const std::size_t cr = text.find('\r', start);
            const std::size_t stop = cr == kNone ? text.size() : cr;
            m_Stretches.push_back(ReadStretch(text, start, stop, withFile));
            if (cr == kNone) break;
            start = cr + 1;
        }
    }

    // The first frame starting at or after `from`, with the choices a regex makes: the
    // leftmost start, the longest class, then the longest method that still leaves "(…)"
    // (and " …/File:line") after it.
    std::optional<Match> Find(std::size_t from) const {
        const std::string_view s = m_Text;
        const std::size_t n = s.size();
        std::size_t start = from;
        while (start < n) {
            while (start < n && IsSpace(s[start])) ++start;
            std::size_t end = start;
            while (end < n && !IsSpace(s[end])) ++end;
            // A start inside a word can only do worse than the word's own start.
            for (std::size_t dot = end; dot-- > start + 1;) {
                if (s[dot] != '.' || dot + 1 >= end || s[dot + 1] == '.') continue;
                std::size_t stop = dot + 1;
                while (stop < end && s[stop] != '.') ++stop;
                for (std::size_t cut = stop; cut >= dot + 2; --cut) {
                    std::size_t open = kNone;
                    if (cut < stop) {
                        if (s[cut] == '(') open = cut;
                    } else if (cut < n && IsSpace(s[cut]) && cut + 1 < n && s[cut + 1] == '(') {
                        open = cut + 1;
                    }
                    if (open == kNone) continue;
                    const Stretch& stretch = StretchOf(open);
                    if (stretch.limit == kNone || open >= stretch.limit) continue;
                    return Match{s.substr(start, dot - start), s.substr(dot + 1, cut - dot - 1),
                                 stretch.file, stretch.line, stretch.end};
                }
            }
            start = end;
        }
        return std::nullopt;
    }

private:
    const Stretch& StretchOf(std::size_t position) const {
        const auto after = std::upper_bound(
            m_Stretches.begin(), m_Stretches.end(), position,
            [](std::size_t p, const Stretch& stretch) { return p < stretch.start; });
        return *(after - 1);
    }

    std::string_view m_Text;
    std::vector<Stretch> m_Stretches;
};

}  // namespace

std::vector<std::string> StackTraceParser::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        std::string line(text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start));
        // A trace written with "\r\n" line breaks reads the same.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

int StackTraceParser::CountMatches(bool hasFile, std::string_view line) {
    const FrameScanner scanner(line, hasFile);
    int count = 0;
    for (auto match = scanner.Find(0); match; match = scanner.Find(match->end)) ++count;
    return count;
}

StackTraceParser::Frame StackTraceParser::ParseFrameString(bool hasFile, std::string_view line) {
    const auto match = FrameScanner(line, hasFile).Find(0);
    if (!match) return {};
    const std::string cls(match->cls);
    std::string file = hasFile ? std::string(match->file) : cls;
    std::string lineNumber = hasFile ? std::string(match->line) : std::string("0");
    if (file == "<filename unknown>") {
        file = cls;
        lineNumber = std::string(1, '0');
    }
    Frame frame;
    frame.emplace("class", cls);
    frame.emplace("method", std::string(match->method));
    frame.emplace("file", std::move(file));
    frame.emplace("line", std::move(lineNumber));
    return frame;
}

std::vector<StackTraceParser::Frame> StackTraceParser::ParseStackTraceString(
    std::string_view text) {
    const std::vector<std::string> lines = SplitLines(text);
    const std::string& probe = lines.size() >= 3 ? lines[1] : lines[0];
    bool hasFile = false;
    if (CountMatches(true, probe) == 1) {
        hasFile = true;
    } else if (CountMatches(false, probe) != 1) {
        return {};
    }
    std::vector<Frame> frames;
    for (const std::string& line : lines) {
        Frame frame = ParseFrameString(hasFile, line);
        if (!frame.empty()) frames.push_back(std::move(frame));
    }
    return frames;
}

}  // namespace game
