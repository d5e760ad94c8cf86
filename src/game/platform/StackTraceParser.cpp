#include "game/platform/StackTraceParser.h"

namespace game {
namespace {

// class . method (arguments)
const std::regex& WithoutFile() {
    static const std::regex pattern(R"(([^\s]+)\.([^\s\.]+)\s?\(.*\))");
    return pattern;
}

// … followed by " … path/File.ext:line"
const std::regex& WithFile() {
    static const std::regex pattern(R"(([^\s]+)\.([^\s\.]+)\s?\(.*\) .*[/|\\](.+):(\d+))");
    return pattern;
}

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

int StackTraceParser::CountMatches(const std::regex& pattern, const std::string& line) {
    return static_cast<int>(std::distance(std::sregex_iterator(line.begin(), line.end(), pattern),
                                          std::sregex_iterator()));
}

StackTraceParser::Frame StackTraceParser::ParseFrameString(const std::regex& pattern, bool hasFile,
                                                           const std::string& line) {
    std::smatch match;
    if (!std::regex_search(line, match, pattern)) return {};
    if (!match[1].matched || !match[2].matched) return {};
    const std::string cls = match[1].str();
    std::string file = hasFile && match[3].matched ? match[3].str() : cls;
    std::string lineNumber = hasFile && match[4].matched ? match[4].str() : std::string("0");
    if (file == "<filename unknown>") {
        file = cls;
        lineNumber = std::string(1, '0');
    }
    Frame frame;
    frame.emplace("class", cls);
    frame.emplace("method", match[2].str());
    frame.emplace("file", std::move(file));
    frame.emplace("line", std::move(lineNumber));
    return frame;
}

std::vector<StackTraceParser::Frame> StackTraceParser::ParseStackTraceString(
    std::string_view text) {
    const std::vector<std::string> lines = SplitLines(text);
    const std::string& probe = lines.size() >= 3 ? lines[1] : lines[0];
    const std::regex* pattern = nullptr;
    bool hasFile = false;
    if (CountMatches(WithFile(), probe) == 1) {
        pattern = &WithFile();
        hasFile = true;
    } else if (CountMatches(WithoutFile(), probe) == 1) {
        pattern = &WithoutFile();
    }
    if (pattern == nullptr) return {};
    std::vector<Frame> frames;
    for (const std::string& line : lines) {
        Frame frame = ParseFrameString(*pattern, hasFile, line);
        if (!frame.empty()) frames.push_back(std::move(frame));
    }
    return frames;
}

}  // namespace game
