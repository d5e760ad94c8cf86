// Reading managed stack traces into frames for the native crash reporter.

#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "game/platform/StackTraceParser.h"

namespace game {
namespace {

using Frames = std::vector<StackTraceParser::Frame>;

// Builds an expected frame. The line number stays text, as in the parser's own frames.
StackTraceParser::Frame F(const char* cls, const char* method, const char* file, const char* line) {
    return {{"class", cls}, {"method", method}, {"file", file}, {"line", line}};
}

TEST(StackTraceParserTest, ChoosesThePatternOnTheProbeLine) {
    struct Case {
        const char* trace;
        Frames frames;
    };
    // In the first case the second line names a file, so the file pattern is used throughout and
    // the third line, which has none, yields no frame. In the second case the first line loses
    // src/a.cs:3. Without file information the class name stands in for the file and the line is
    // "0", and an unknown file name falls back to the same pair.
    const Case cases[] = {
        {"QK.Game.Board.OnTap (Vec2 p) (at Assets/Scripts/Board.cs:41)\n"
         "QK.Game.Input.Update () (at Assets/Scripts/Input.cs:7)\n"
         "Engine.Loop.Run ()",
         {F("QK.Game.Board", "OnTap", "Board.cs", "41"),
          F("QK.Game.Input", "Update", "Input.cs", "7")}},
        // The second line has no file part: every line is read without file information.
        {"A.B.C (int x) (at src/a.cs:3)\nD.E.F ()\nG.H.I ()",
         {F("A.B", "C", "A.B", "0"), F("D.E", "F", "D.E", "0"), F("G.H", "I", "G.H", "0")}},
        {"Game.Main.Start () (at /build/<filename unknown>:0)",
         {F("Game.Main", "Start", "Game.Main", "0")}},
        {"Game.Main.Start ()\r\nGame.Main.Tick ()\r\n",
         {F("Game.Main", "Start", "Game.Main", "0"), F("Game.Main", "Tick", "Game.Main", "0")}},
        {"no frames here", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StackTraceParser::ParseStackTraceString(c.trace), c.frames) << c.trace;
}

// The patterns the scanner stands for, run by std::regex on short lines only.
StackTraceParser::Frame ByRegex(bool hasFile, const std::string& line) {
    // The first group is greedy, so the class runs up to the last dot before the method: "A.B.C
    // (x)" gives class A.B and method C. At most one whitespace character may stand before the
    // parenthesis, so "a.b  (c)" with two spaces does not match.
    static const std::regex without(R"(([^\s]+)\.([^\s\.]+)\s?\(.*\))");
    static const std::regex with(R"(([^\s]+)\.([^\s\.]+)\s?\(.*\) .*[/|\\](.+):(\d+))");
    std::smatch m;
    // A line without a match gives an empty frame, and the parser has to return the same.
    if (!std::regex_search(line, m, hasFile ? with : without)) return {};
    std::string file = hasFile ? m[3].str() : m[1].str();
    std::string number = hasFile ? m[4].str() : "0";
    if (file == "<filename unknown>") {
        file = m[1].str();
        number = "0";
    }
    return {{"class", m[1].str()}, {"method", m[2].str()}, {"file", file}, {"line", number}};
}

// Counts matches that do not overlap, each search going on where the last match ended. The
// patterns have to stay the same as in ByRegex, or the two checks would compare the scanner with
// different rules.
int CountByRegex(bool hasFile, const std::string& line) {
    static const std::regex without(R"(([^\s]+)\.([^\s\.]+)\s?\(.*\))");
    static const std::regex with(R"(([^\s]+)\.([^\s\.]+)\s?\(.*\) .*[/|\\](.+):(\d+))");
    const auto& re = hasFile ? with : without;
    return static_cast<int>(
        std::distance(std::sregex_iterator(line.begin(), line.end(), re), std::sregex_iterator()));
}

TEST(StackTraceParserTest, ScannerReadsLinesAsThePatternsDo) {
    // Hand-picked edge cases. A carriage return counts as the optional whitespace in "x.y\r(z)",
    // but the dot of the pattern does not cross it, so "x.y (z)\r p.q (r)" holds two matches.
    std::vector<std::string> lines = {
        "A.B.C (x) (at s/a.cs:3)",
        "a.b(c.d(e)) (at x|y:12) tail",
        "a.(b (c)",
        "x.y\r(z)",
        "x.y (z)\r p.q (r)",
        "..a.b ()",
        "a.b.c.d(e) f.g(h) (at /p/q:1:2)",
        "a.b  (c)",
        "ab.c\t(d) ) /e:5",
        "a.b ( ) ) \\f:0x",
        "q.w(e) (at C:\\x\\y.cs:9)",
        ".(",
    };
    // Random short lines over the characters that matter to the patterns.
    const std::string alphabet = "ab.( )/:1\r|\\";
    // The fixed seed gives the same lines on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i) {
        std::string line;
        // Lengths run from 1 to 24, short enough for std::regex to handle.
        const int length = 1 + static_cast<int>(random() % 24);
        for (int k = 0; k < length; ++k) line += alphabet[random() % alphabet.size()];
        lines.push_back(line);
    }
    for (const std::string& line : lines) {
        for (const bool hasFile : {false, true}) {
            EXPECT_EQ(StackTraceParser::ParseFrameString(hasFile, line), ByRegex(hasFile, line))
                << "file form " << hasFile << ": '" << line << "'";
            EXPECT_EQ(StackTraceParser::CountMatches(hasFile, line), CountByRegex(hasFile, line))
                << "file form " << hasFile << ": '" << line << "'";
        }
    }
}

TEST(StackTraceParserTest, LongLinesAreReadWithoutRecursion) {
    // 30,000 characters overflowed the stack of the regex this replaced.
    const std::string args(30000, 'x');
    // The last two lines, only dots and only opening parentheses, begin like a frame or a
    // parameter list but never complete one. They must add no frames.
    const std::string trace = "Game.Main.Start (" + args + ") (at src/Main.cs:12)\n" +
                              "Game.Main.Tick (" + args + ") (at src/Main.cs:13)\n" +
                              std::string(30000, '.') + "\n" + std::string(30000, '(');
    const Frames frames = StackTraceParser::ParseStackTraceString(trace);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], F("Game.Main", "Tick", "Main.cs", "13"));
}

}  // namespace
}  // namespace game
