// Instantiating templates into node trees: components get their properties and references,
// forms bind by child path, and every error names the file, the node path and the problem
// while building nothing.

#include "widget_fixture.h"

#include <nlohmann/json.hpp>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/ComponentFactory.h"
#include "engine/FormBinding.h"
#include "engine/Log.h"
#include "engine/ScrollRect.h"
#include "engine/Slider.h"
#include "engine/TemplateFields.h"
#include "engine/TemplateLoader.h"
#include "engine/Text.h"
#include "engine/Toggle.h"

namespace {

using engine::TemplateLoader;

// Feeds template text to TemplateLoader::InstantiateText under the fixture's canvas, then inspects
// either the nodes it built or the error it returned. Wrap adds the header fields around a root
// node, so each test spells out only the part it is about. Successful trees are read back through
// FormBinding, whose paths start below the root. Log captures are created before the calls whose
// messages they check, and component types registered for a test are removed again within it.
std::string Wrap(const std::string& root) {
    return R"({"format": "pictavo-template", "version": 1, "logic": "DemoForm", "root": )" + root +
           "}";
}

// References such as "Check", "Area/Fill" and "Halo" are paths relative to the node that carries
// the component, not to the form's root.
const char* kForm = R"({"name": "Demo", "rect": {"anchor": "stretch"}, "children": [
    {"name": "Top", "children": [
        {"name": "Score", "components": [{"type": "Text", "text": "120", "fontSize": 48,
                                           "color": "#FFFFFF", "alignment": "center"}]}]},
    {"name": "Play", "rect": {"pos": [0, -600], "size": [300, 120]}, "components": [
        {"type": "Image", "color": "#33AA55"}, {"type": "Button", "pressedScale": 0.9}]},
    {"name": "Music", "components": [{"type": "Image"},
        {"type": "Toggle", "isOn": true, "graphic": "Check"}],
     "children": [{"name": "Check", "active": false}]},
    {"name": "Volume", "components": [{"type": "Slider", "minValue": 0, "maxValue": 10,
        "value": 4, "wholeNumbers": true, "fill": "Area/Fill"}],
     "children": [{"name": "Area", "rect": {"anchor": "stretch"},
                   "children": [{"name": "Fill", "rect": {"anchor": "stretch"}}]}]},
    {"name": "List", "components": [{"type": "ScrollRect", "content": "Content"}],
     "children": [{"name": "Content"}]},
    {"name": "Ring", "components": [{"type": "Animator", "default": "Idle", "clips": {
        "Idle": {"tracks": [{"property": "scale", "keys": [[0, 1]]}]},
        "Spot": {"tracks": [{"path": "Halo", "property": "alpha", "keys": [[0, 0], [0.2, 1]]}]}},
        "triggers": {"Found": "Spot"}}],
     "children": [{"name": "Halo", "components": [{"type": "Image"}]}]}
]})";

class TemplateInstantiate : public widget_test::WidgetFixture {};

TEST_F(TemplateInstantiate, BuildsComponentsReferencesAndBinds) {
    // The text is passed in directly, so "demo.prefab" serves as a label here; it comes back from
    // bind.Source() and at the front of error messages.
    auto result = TemplateLoader::InstantiateText(Wrap(kForm), "demo.prefab", *canvas);
    ASSERT_TRUE(result) << result.error;
    engine::Node& root = *result.node;
    EXPECT_EQ(root.Parent(), canvas);

    engine::FormBinding bind(root);
    auto* score = bind.Bind<engine::Text>("Top/Score");
    auto* music = bind.Get<engine::Toggle>("Music");
    auto* volume = bind.Get<engine::Slider>("Volume");
    auto* list = bind.Get<engine::ScrollRect>("List");
    int clicks = 0;
    auto* play = bind.OnClick("Play", [&clicks] { ++clicks; });
    // Get returns null when a path or component is missing, so this one check guards all the
    // pointers dereferenced below.
    ASSERT_TRUE(bind.Ok()) << bind.Error();
    EXPECT_EQ(bind.Source(), "demo.prefab");

    EXPECT_EQ(score->GetText(), "120");
    EXPECT_EQ(score->FontSize(), 48);
    EXPECT_FALSE(score->RaycastTarget());
    EXPECT_TRUE(music->IsOn());
    // The template sets Check inactive, so this passes only if the toggle's isOn value has been
    // applied to its graphic.
    EXPECT_TRUE(root.Find("Music/Check")->ActiveSelf());  // the graphic shows the value
    EXPECT_EQ(volume->Value(), 4.0f);
    // A value of 4 in the range 0 to 10 puts the fill's right anchor at 4 / 10 = 0.4.
    EXPECT_NEAR(root.Find("Volume/Area/Fill")->Transform().AnchorMax().x, 0.4f, 1e-5);
    EXPECT_EQ(list->Content(), root.Find("List/Content"));
    EXPECT_FLOAT_EQ(play->PressedScale(), 0.9f);

    app->Tap(root.Find("Play")->Transform().Position());
    // The count is read after three more frames, so exactly 1 also rules out a tap that fires
    // again on a later frame.
    app->StepFrames(3);
    EXPECT_EQ(clicks, 1);

    auto* animator = bind.Get<engine::Animator>("Ring");
    EXPECT_EQ(animator->CurrentClip(), "Idle");  // started with the default clip
    // "Found" is the trigger's name and "Spot" the clip it maps to. The switch is expected at
    // once, with no frame stepped in between.
    animator->SetTrigger("Found");
    EXPECT_EQ(animator->CurrentClip(), "Spot");
}

TEST_F(TemplateInstantiate, ErrorsNameFileNodeAndProblemAndBuildNothing) {
    struct Case {
        std::string root;
        // Matched as a substring of the error: some cases spell out the file and node path, others
        // only the part that matters to them.
        std::string expected;
    };
    // The two oversized maxParticles values fail at different stages. 2147483647 is the largest
    // 32-bit int, so it is read successfully and then refused by the 0..10000 range; 4294967297 is
    // already refused while the number is read.
    const Case cases[] = {
        {R"({"name": "F", "children": [{"name": "List", "components": [{"type": "ScrolRect"}]}]})",
         "f.prefab: node 'F/List': unknown component 'ScrolRect'"},
        {R"({"name": "F", "children": [{"name": "Top", "children": [{"name": "Score",
            "components": [{"type": "Text", "fontSize": "big"}]}]}]})",
         "f.prefab: node 'F/Top/Score': Text.fontSize: expected a whole number, got a string"},
        {R"({"name": "F", "components": [{"type": "Image", "colour": "#FFFFFF"}]})",
         "node 'F': Image: unknown property \"colour\""},
        {R"({"name": "F", "components": [{"type": "Image", "sprite": "nosep"}]})",
         "Image.sprite: expected \"Atlas/sprite\""},
        {R"({"name": "F", "components": [{"type": "Slider", "fill": "Area/Fill"}]})",
         "node 'F': Slider.fill: no node at path 'Area/Fill'"},
        {R"({"name": "F", "components": [{"type": "ScrollRect"}]})",
         "ScrollRect.content: is required"},
        {R"({"name": "F", "components": [{"type": "Button", "transition": "fade"}]})",
         "Button.transition: unknown value \"fade\" (none, colorTint, spriteSwap)"},
        {R"({"name": "F", "components": [{"type": "Animator", "clips": {
            "Spot": {"tracks": [{"path": "Ring", "property": "alpha", "keys": [[0, 1]]}]}}}]})",
         "Animator.clips: clip \"Spot\" animates 'Ring', which does not exist"},
        {R"({"name": "F", "components": [{"type": "Animator", "triggers": {"Win": "Nope"}}]})",
         "trigger \"Win\" names no clip"},
        {R"({"name": "F", "components": [{"type": "ParticleSystem", "lifetime": [2, 1]}]})",
         "ParticleSystem.lifetime: expected min <= max"},
        // Sizes from a file are bounded before anything is reserved for them.
        {R"({"name": "F", "components": [{"type": "ParticleSystem", "maxParticles": 2147483647}]})",
         "ParticleSystem.maxParticles: expected 0..10000, got 2147483647"},
        {R"({"name": "F", "components": [{"type": "ParticleSystem", "bursts": [[0, 2147483647]]}]})",
         "ParticleSystem.bursts: expected [[time, count], ...] with counts in 0..10000"},
        {R"({"name": "F", "components": [{"type": "ParticleSystem", "maxParticles": 4294967297}]})",
         "ParticleSystem.maxParticles: 4294967297 does not fit a 32-bit whole number"},
        {R"({"name": "F", "components": [{"type": "Text", "fontSize": 1e300}]})",
         "Text.fontSize: 1e+300 does not fit"},
    };
    // One capture spans the whole loop and must exist before the first call, since each error is
    // also looked up in the log.
    engine::LogCapture captured(engine::LogLevel::Error);
    for (const auto& c : cases) {
        // Counted afresh for each case. In the first one the root F is valid and only its child
        // List is wrong, so an unchanged count shows that no partly built tree stays on the
        // canvas.
        const std::size_t before = canvas->ChildCount();
        auto result = TemplateLoader::InstantiateText(Wrap(c.root), "f.prefab", *canvas);
        EXPECT_FALSE(result) << c.root;
        EXPECT_EQ(canvas->ChildCount(), before);
        EXPECT_NE(result.error.find(c.expected), std::string::npos)
            << "expected: " << c.expected << "\n     got: " << result.error;
        // The log must carry the full returned message, not just the expected fragment.
        EXPECT_TRUE(captured.Contains(result.error));
    }
}

TEST_F(TemplateInstantiate, MissingBindingNamesFileAndPath) {
    auto result = TemplateLoader::InstantiateText(Wrap(kForm), "demo.prefab", *canvas);
    ASSERT_TRUE(result);
    engine::LogCapture captured(engine::LogLevel::Error);
    engine::FormBinding bind(*result.node);
    // The two lookups fail for different reasons: "Top/Scroe" matches no node, while "Top/Score"
    // exists but carries a Text and no Button. Neither stops the binding, so both errors are
    // collected.
    EXPECT_EQ(bind.Get<engine::Text>("Top/Scroe"), nullptr);
    EXPECT_EQ(bind.Get<engine::Button>("Top/Score"), nullptr);
    EXPECT_FALSE(bind.Ok());
    // An assertion rather than an expectation, because the next lines index into the list; errors
    // are kept in the order of the lookups.
    ASSERT_EQ(bind.Errors().size(), 2u);
    EXPECT_EQ(bind.Errors()[0], "demo.prefab: binding 'Top/Scroe': no node at that path");
    EXPECT_EQ(bind.Errors()[1], "demo.prefab: binding 'Top/Score': no Button component");
    EXPECT_TRUE(captured.Contains("binding 'Top/Scroe'"));
    // Asked to, a listener helper adds a bare button.
    EXPECT_NE(bind.OnClick(
                  "Top/Score", [] {}, true),
              nullptr);
}

TEST_F(TemplateInstantiate, RegisteredComponentsAndTextKeys) {
    // Another layer's component, and the localisation component a text key turns into.
    struct Tag : engine::Component {
        // Written by both builders below, so its content tells which of them ran: plain text from
        // "Tag", a "key:" prefix from "UILocalization".
        std::string value;
    };
    engine::ComponentFactory::Register(
        "Tag", [](engine::Node& node, engine::TemplateFields& f, engine::TemplateContext&) {
            node.AddComponent<Tag>()->value = f.String("value").value_or("");
            return f.Ok();
        });
    // The template below never names this component. The loader has to ask for it on its own when
    // it meets the Text's "key" property, and hand that key on.
    engine::ComponentFactory::Register(
        "UILocalization",
        [](engine::Node& node, engine::TemplateFields& f, engine::TemplateContext&) {
            node.AddComponent<Tag>()->value = "key:" + f.String("key").value_or("");
            return f.Ok();
        });
    auto result = TemplateLoader::InstantiateText(
        Wrap(R"({"name": "F", "components": [{"type": "Tag", "value": "x"}],
                 "children": [{"name": "Title", "components": [{"type": "Text", "key": "LevelKey"}]}]})"),
        "f.prefab", *canvas);
    // Both types are unregistered before the first assertion, because a failing ASSERT_TRUE
    // returns from the test at once and would leave these builders registered for the tests that
    // follow.
    engine::ComponentFactory::Unregister("Tag");
    engine::ComponentFactory::Unregister("UILocalization");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.node->GetComponent<Tag>()->value, "x");
    // The Text's key "LevelKey" arrives with the builder's prefix, on the same node as the Text
    // itself.
    EXPECT_EQ(result.node->Find("Title")->GetComponent<Tag>()->value, "key:LevelKey");
}

}  // namespace
