// Reading managed stack traces into frames for the native crash reporter.

#include <gtest/gtest.h>

#include "game/platform/StackTraceParser.h"

namespace game {
namespace {

using Frames = std::vector<StackTraceParser::Frame>;

StackTraceParser::Frame F(const char* cls, const char* method, const char* file, const char* line) {
    return {{"class", cls}, {"method", method}, {"file", file}, {"line", line}};
}

TEST(StackTraceParserTest, ChoosesThePatternOnTheProbeLine) {
    struct Case {
        const char* trace;
        Frames frames;
    };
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

}  // namespace
}  // namespace game
