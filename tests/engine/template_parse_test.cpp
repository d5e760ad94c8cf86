// Template parsing: rect presets and offsets, includes with overrides, and errors that
// name the file, the node path and the problem.

#include <gtest/gtest.h>

#include <map>

#include "engine/Template.h"

namespace {

using engine::Template;
using engine::TemplateError;

// Serves included templates from memory.
Template::IncludeResolver MemoryFiles(std::map<std::string, std::string> files) {
    // The map is captured by copy, so the resolver stays usable after the argument of MemoryFiles
    // is gone. The unnamed second parameter is ignored: paths here are plain keys, not relative to
    // the including file.
    return [files](const std::string& path, const std::string&,
                   std::string& resolved) -> std::optional<std::string> {
        // Set before the lookup, so the caller gets a name even when the file is missing. The
        // requested path doubles as the resolved name, and the tests below expect exactly that
        // text in component files and in loop messages.
        resolved = path;
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    };
}

// The root text is pasted in unchecked, so a caller can pass JSON that is invalid inside an
// otherwise correct envelope. The format and version written here must stay ones that
// Template::Parse accepts, or most cases would fail for the wrong reason.
std::string Wrap(const std::string& root) {
    return R"({"format": "pictavo-template", "version": 1, "root": )" + root + "}";
}

// A node with `depth` children nested inside each other.
std::string DeepChildren(int depth) {
    // Each level opens an object and an array, so the JSON nests twice as deep as the nodes: 9000
    // levels open 18000 brackets around the leaf. The closing loop must run equally often to keep
    // the text balanced.
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    text += R"({"name": "Leaf"})";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

TEST(TemplateParse, RectPresetsAndOffsets) {
    TemplateError error;
    const auto t = Template::Parse(Wrap(R"({"name": "Root", "children": [
        {"name": "Bar", "rect": {"anchor": "stretch-top", "pivot": [0.5, 1], "size": [0, 200]}},
        {"name": "Body", "rect": {"anchor": "stretch", "offsetMin": [40, 40], "offsetMax": [-40, -200]}},
        {"name": "Dot", "rect": {"anchor": "top-left", "pos": [10, -10], "scale": 2, "rotation": 45}}
    ]})"),
                                   "t.prefab", error);
    // An assertion rather than an expectation, because the lines below dereference the result.
    ASSERT_TRUE(t) << error.ToString();
    const auto& kids = t->Root().children;
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids[0].rect.anchorMin, engine::Vec2(0, 1));
    EXPECT_EQ(kids[0].rect.sizeDelta, engine::Vec2(0, 200));
    // The size delta is offsetMax minus offsetMin: -40 - 40 = -80 and -200 - 40 = -240. With a
    // centred pivot the position is offsetMin plus half of that: 40 - 40 = 0 and 40 - 120 = -80.
    EXPECT_EQ(kids[1].rect.sizeDelta, engine::Vec2(-80, -240));
    EXPECT_EQ(kids[1].rect.anchoredPosition, engine::Vec2(0, -80));
    // The template gives scale as the single number 2, which has to apply to both axes.
    EXPECT_EQ(kids[2].rect.scale, engine::Vec2(2, 2));
    EXPECT_EQ(kids[2].rect.anchoredPosition, engine::Vec2(10, -10));
}

TEST(TemplateParse, IncludeWithOverridesAndExtraChildren) {
    const auto files = MemoryFiles({{"Button.prefab", Wrap(R"({"name": "Button",
        "components": [{"type": "Image", "color": "#3366FF"}, {"type": "Button"}],
        "children": [{"name": "Label", "components": [{"type": "Text", "text": "Button"}]}]})")}});
    TemplateError error;
    const auto t = Template::Parse(Wrap(R"({"name": "Root", "children": [
        {"name": "Ok", "include": "Button.prefab", "rect": {"pos": [0, -300]},
         "overrides": {"Label": {"Text": {"text": "OK"}}, "": {"active": false}},
         "children": [{"name": "Badge"}]}
    ]})"),
                                   "form.prefab", error, files);
    ASSERT_TRUE(t) << error.ToString();
    const auto& ok = t->Root().children.at(0);
    // The name and rect written on the including node win over those of the included root, which
    // calls itself "Button".
    EXPECT_EQ(ok.name, "Ok");
    // The including node has no "active" field of its own; the false arrives through the overrides
    // block.
    EXPECT_FALSE(ok.active);
    EXPECT_EQ(ok.rect.anchoredPosition, engine::Vec2(0, -300));
    // The included template's own children come first and the ones added by the including node
    // follow, so Label is at index 0 and Badge at index 1.
    ASSERT_EQ(ok.children.size(), 2u);
    EXPECT_EQ(ok.children[0].components[0].properties["text"], "OK");
    // A component remembers which file to blame for its values. The override moves Label's Text
    // over to form.prefab, while the Image that nobody overrides still belongs to Button.prefab.
    EXPECT_EQ(ok.children[0].components[0].file, "form.prefab");
    EXPECT_EQ(ok.components[0].file, "Button.prefab");
    EXPECT_EQ(ok.children[1].name, "Badge");
}

TEST(TemplateParse, ErrorsNameFileNodeAndProblem) {
    // Loop.prefab includes itself, and Broken.prefab has a string where a size pair belongs. Both
    // are harmless to the cases that do not include them.
    const auto files = MemoryFiles({
        {"Loop.prefab", Wrap(R"({"name": "L", "children": [{"include": "Loop.prefab"}]})")},
        {"Broken.prefab", Wrap(R"({"name": "B", "rect": {"size": "big"}})")},
    });
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"{\"format\": \"pictavo-template\",\n \"version\": 1,\n \"root\": {\"name\": }}",
         "f.prefab: line 3, column 19: JSON syntax error"},
        {R"({"format": "other", "version": 1, "root": {}})", "f.prefab: not a template"},
        {R"({"format": "pictavo-template", "version": 9, "root": {}})",
         "version 9 is newer than this build reads"},
        {Wrap(R"({"name": "Root", "children": [{"name": "Top", "children": [{"name": "Score",
              "rect": {"pos": [1]}}]}]})"),
         "f.prefab: node 'Root/Top/Score': rect.pos: expected [x, y]"},
        {Wrap(R"({"name": "Root", "children": [{"active": true}]})"),
         "node 'Root/<child 0>': a node needs a \"name\""},
        {Wrap(R"({"name": "Root", "colour": 1})"), "node 'Root': unknown field \"colour\""},
        {Wrap(R"({"name": "Root", "components": [{"text": "x"}]})"),
         "node 'Root': component 0: needs a \"type\" name"},
        {Wrap(R"({"name": "Root", "children": [{"name": "X", "include": "Missing.prefab"}]})"),
         "node 'Root/X': include \"Missing.prefab\": no such template"},
        {Wrap(R"({"name": "Root", "children": [{"name": "X", "include": "Loop.prefab"}]})"),
         "include \"Loop.prefab\" loops: f.prefab -> Loop.prefab -> Loop.prefab"},
        {Wrap(R"({"name": "Root", "children": [{"name": "X", "include": "Broken.prefab"}]})"),
         "Broken.prefab: node 'B': rect.size: expected [x, y]"},
        {Wrap(R"({"name": "Root", "children": [{"name": "X", "include": "Broken.prefab",
              "overrides": {"Nope": {"active": true}}}]})"),
         "Broken.prefab: node 'B': rect.size"},
        {Wrap(R"({"name": "a/b"})"), "must not contain '/'"},
        // Numbers beyond double range, repeated keys and deep nesting are refused by the
        // reader itself, with a message instead of an exception or a stack overflow.
        {Wrap(R"({"name": "Root", "rect": {"rotation": 1e400}})"), "f.prefab: number overflow"},
        {Wrap(R"({"name": "Root", "rect": {"size": [1e300, 1]}})"), "rect.size: expected [x, y]"},
        {Wrap(R"({"name": "Root", "name": "Other"})"),
         "f.prefab: the key \"name\" appears twice in one object"},
        {Wrap(DeepChildren(9000)), "f.prefab: nesting deeper than 128 levels"},
        {Wrap(R"({"name": "Root", "components": [{"type": "Text", "x": )" +
              std::string(87000, '[') + std::string(87000, ']') + "}]}"),
         "f.prefab: nesting deeper than 128 levels"},
    };
    for (const auto& c : cases) {
        // A fresh error for each case, so that a message left by the previous one cannot satisfy
        // this one.
        TemplateError error;
        EXPECT_FALSE(Template::Parse(c.text, "f.prefab", error, files)) << c.text;
        // Only a part of the message has to match, which lets a case leave out the file prefix or
        // the reader's further details.
        EXPECT_NE(error.ToString().find(c.expected), std::string::npos)
            << "expected: " << c.expected << "\n     got: " << error.ToString();
    }
}

TEST(TemplateParse, OverrideOfMissingPathOrComponentIsAnError) {
    const auto files = MemoryFiles({{"Button.prefab", Wrap(R"({"name": "Button",
        "children": [{"name": "Label", "components": [{"type": "Text"}]}]})")}});
    struct Case {
        const char* overrides;
        const char* expected;
    };
    // The error names the including node, Root/Ok, since the override is written there, and quotes
    // the path as seen from the included root. In the second case the path is found, but Label
    // carries only a Text component.
    const Case cases[] = {
        {R"({"Nope": {"active": true}})", "node 'Root/Ok': overrides 'Nope': no node at that path"},
        {R"({"Label": {"Image": {"color": "#FFFFFF"}}})",
         "overrides 'Label': no component 'Image'"},
    };
    for (const auto& c : cases) {
        TemplateError error;
        // The first literal is made a std::string because two character pointers cannot be joined
        // with +.
        const std::string text = Wrap(std::string(R"({"name": "Root", "children": [{"name": "Ok",
            "include": "Button.prefab", "overrides": )") +
                                      c.overrides + "}]}");
        EXPECT_FALSE(Template::Parse(text, "form.prefab", error, files));
        EXPECT_NE(error.ToString().find(c.expected), std::string::npos) << error.ToString();
    }
}

}  // namespace
