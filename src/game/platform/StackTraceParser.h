#pragma once
// Turns a managed stack trace text into frames (class, method, file, line) for the native
// crash reporter. A trace is either "Class.Method (args)" lines or the same followed by
// " (at path/File.ext:line)"; which form applies is decided on one probe line, and every
// line is then read in that form.
//
// The lines are read by a hand-written scanner that gives the same result as the patterns
// "([^\s]+)\.([^\s\.]+)\s?\(.*\)" and "… .*[/|\\](.+):(\d+)" would, in time linear in the
// line and without recursion: a trace is outside text, and a backtracking regex overflows
// the stack on one long line.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class StackTraceParser {
public:
    // One frame: the keys "class", "method", "file", "line".
    using Frame = std::map<std::string, std::string>;

    static std::vector<Frame> ParseStackTraceString(std::string_view text);
    // The first frame in `line` read in one form; empty when the line names no class and
    // method (or, with `hasFile`, no file and line).
    static Frame ParseFrameString(bool hasFile, std::string_view line);
    // How many separate frames of that form `line` holds (the probe wants exactly one).
    static int CountMatches(bool hasFile, std::string_view line);

private:
    static std::vector<std::string> SplitLines(std::string_view text);
};

}  // namespace game
