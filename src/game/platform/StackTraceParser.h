#pragma once
// Turns a managed stack trace text into frames (class, method, file, line) for the native
// crash reporter. A trace is either "Class.Method (args)" lines or the same followed by
// " (at path/File.ext:line)"; which form applies is decided on one probe line, and every
// line is then read in that form.

#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class StackTraceParser {
public:
    // One frame: the keys "class", "method", "file", "line".
    using Frame = std::map<std::string, std::string>;

    static std::vector<Frame> ParseStackTraceString(std::string_view text);
    // The first match of `pattern` in `line`; empty when the line names no class and method.
    static Frame ParseFrameString(const std::regex& pattern, bool hasFile, const std::string& line);

private:
    static std::vector<std::string> SplitLines(std::string_view text);
    static int CountMatches(const std::regex& pattern, const std::string& line);
};

}  // namespace game
