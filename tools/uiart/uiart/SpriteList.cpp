/*
 * Turns the text list into one SpriteSpec per sprite. Parse strips the comment, splits the line
 * into words, checks size, border and options, and then expands a numbered name into several
 * specs. The first bad line ends the parse with its number in the message, and the sprites read
 * before it are still in the output. Load adds the file reading and puts the path in front of that
 * message.
 */
#include "uiart/SpriteList.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

namespace uiart {

namespace {

// Succeeds only if the number uses up all of the text, so 12px, an empty piece and a leading +
// fail.
bool ParseInt(std::string_view text, int& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

bool ParseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseInt(std::string_view(text).substr(0, x), w) &&
           ParseInt(std::string_view(text).substr(x + 1), h) && w > 0 && h > 0;
}

bool ParseBorder(const std::string& text, std::array<int, 4>& out) {
    std::stringstream in(text);
    std::string piece;
    int count = 0;
    while (std::getline(in, piece, ',')) {
        // The count test comes first, so a fifth number is refused before it could index past the
        // array.
        if (count == 4 || !ParseInt(piece, out[count]) || out[count] < 0) return false;
        ++count;
    }
    return count == 4;
}

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    // The search resumes after the inserted text, so a replacement that itself contains `what` is
    // not replaced again and the loop ends.
    for (size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

// Both bounds are inclusive. `at` and `length` cover the braces too, so the whole {a..b} can be
// swapped for a number.
struct Range {
    bool present = false;
    int from = 0;
    int to = 0;
    size_t at = 0;
    size_t length = 0;
};

// A name without an opening brace is a success that leaves `present` false.
bool FindRange(const std::string& name, Range& range, std::string& reason) {
    const auto open = name.find('{');
    if (open == std::string::npos) return true;
    const auto close = name.find('}', open);
    const auto dots = name.find("..", open);
    if (close == std::string::npos || dots == std::string::npos || dots > close) {
        reason = "range in '" + name + "' is not of the form {a..b}";
        return false;
    }
    // In ui_Common_trophy_{1..12} the brace opens at 17, the dots stand at 19 and the brace closes
    // at 23, so the length is 7 and the bounds read are 1 and 12.
    range.present = true;
    range.at = open;
    range.length = close - open + 1;
    if (!ParseInt(std::string_view(name).substr(open + 1, dots - open - 1), range.from) ||
        !ParseInt(std::string_view(name).substr(dots + 2, close - dots - 2), range.to) ||
        range.to < range.from) {
        reason = "range in '" + name + "' has no valid bounds";
        return false;
    }
    return true;
}

}  // namespace

bool SpriteList::Parse(std::string_view text, std::vector<SpriteSpec>& out, std::string& error) {
    out.clear();
    std::set<std::string> references;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& reason) {
        error = "line " + std::to_string(lineNo) + ": " + reason;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // A comment starts at a '#' that begins a word, so colours like colour=#FFFFFF stay.
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '#' &&
                (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
                line.erase(i);
                break;
            }
        }
        // Splitting on whitespace also drops the carriage return of a Windows line ending, which
        // Load's binary read keeps.
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string w; fields >> w;) words.push_back(w);
        if (words.empty()) continue;
        if (words.size() < 5) return fail("expected atlas, sprite, painter, size and border");
        SpriteSpec wanted;
        wanted.atlas = words[0];
        wanted.painter = words[2];
        wanted.line = lineNo;
        if (!ParseSize(words[3], wanted.width, wanted.height)) {
            return fail("size '" + words[3] + "' is not WIDTHxHEIGHT");
        }
        if (words[4] != "-") {
            std::array<int, 4> border{};
            if (!ParseBorder(words[4], border)) {
                return fail("border '" + words[4] + "' is not four non-negative numbers");
            }
            // At least one pixel has to remain between opposite borders. For 58,68,58,56 on
            // 200x160 the sums are 116 and 124, so it fits.
            if (border[0] + border[2] >= wanted.width || border[1] + border[3] >= wanted.height) {
                return fail("border '" + words[4] + "' does not fit " + words[3]);
            }
            wanted.border = border;
        }
        for (size_t i = 5; i < words.size(); ++i) {
            // Only the first = splits, so a value may contain more of them or be empty. A repeated
            // key keeps its last value.
            const auto eq = words[i].find('=');
            if (eq == std::string::npos || eq == 0) {
                return fail("option '" + words[i] + "' is not key=value");
            }
            wanted.options[words[i].substr(0, eq)] = words[i].substr(eq + 1);
        }
        Range range;
        std::string reason;
        if (!FindRange(words[1], range, reason)) return fail(reason);
        // Without a range the loop runs once, and the name and any {} in the options stay as
        // written.
        const int from = range.present ? range.from : 0;
        const int to = range.present ? range.to : 0;
        for (int n = from; n <= to; ++n) {
            // Each number needs a fresh copy: replacing {} uses up the placeholder, and range.at
            // and range.length fit only the unexpanded name.
            SpriteSpec one = wanted;
            one.name = words[1];
            if (range.present) {
                const std::string number = std::to_string(n);
                one.name.replace(range.at, range.length, number);
                for (auto& [key, value] : one.options) value = ReplaceAll(value, "{}", number);
            }
            // Checked on each expanded sprite, not on each line, so a clash between a range and
            // another line is found too and reported at the later one.
            if (!references.insert(one.Reference()).second) {
                return fail("'" + one.Reference() + "' is listed twice");
            }
            out.push_back(std::move(one));
        }
    }
    if (out.empty()) {
        error = "the list holds no sprite";
        return false;
    }
    return true;
}

bool SpriteList::Load(const std::filesystem::path& path, std::vector<SpriteSpec>& out,
                      std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path.string() + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    if (!Parse(text.str(), out, error)) {
        error = path.string() + ": " + error;
        return false;
    }
    return true;
}

std::vector<std::string> SpriteList::Atlases(const std::vector<SpriteSpec>& specs) {
    std::vector<std::string> atlases;
    for (const auto& wanted : specs) {
        // A linear search keeps the order of first appearance, which a sorted set would lose.
        if (std::find(atlases.begin(), atlases.end(), wanted.atlas) == atlases.end()) {
            atlases.push_back(wanted.atlas);
        }
    }
    return atlases;
}

std::filesystem::path SpriteList::DefaultPath() {
    return std::filesystem::path(PICTAVO_UIART_DIR) / "sprites.txt";
}

}  // namespace uiart
