// The input field: focus by tap, typed text at the caret through the filters and the limit,
// editing keys, and the ways an edit ends.

#include "widget_fixture.h"

#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/Text.h"

namespace {

using engine::InputField;
using engine::Key;

// Each test gets a freshly built field. The helpers inject input and step the app, and the
// listeners record what the field reports, so a test can check the order and number of
// notifications as well as the final text.
class WidgetInputField : public widget_test::WidgetFixture {
protected:
    // This override replaces the base set-up, so the base version has to be called explicitly or
    // its preparation would be skipped.
    void SetUp() override {
        WidgetFixture::SetUp();
        engine::Node* node = Place("Field", {540, 960}, {600, 100});
        textNode = node->CreateChild("Text");
        textNode->Transform().Stretch();
        text = textNode->AddComponent<engine::Text>();
        placeholder = node->CreateChild("Placeholder");
        placeholder->AddComponent<engine::Text>("Your name");
        field = node->AddComponent<InputField>();
        field->SetTextComponent(textNode->Ref());
        field->SetPlaceholder(placeholder->Ref());
        field->onValueChanged.Add([this](const std::string& v) { values.push_back(v); });
        field->onEndEdit.Add([this](const std::string& v) { ended.push_back(v); });
    }

    // The whole string goes in as one injection and is delivered by the step that follows. Without
    // focus the text is dropped.
    void Type(const std::string& utf8) {
        app->Input().InjectText(utf8);
        app->Step();
    }
    // Down and up get a step each, so the app sees the key held for a frame and released before
    // the next press.
    void Press(Key key) {
        app->Input().InjectKey(key, true);
        app->Step();
        app->Input().InjectKey(key, false);
        app->Step();
    }
    // A failed ASSERT in a helper returns from the helper only; the calling test carries on.
    void Focus() {
        app->Tap({540, 960});
        app->StepFrames(3);
        ASSERT_TRUE(field->IsFocused());
    }

    engine::Node* textNode = nullptr;
    engine::Node* placeholder = nullptr;
    engine::Text* text = nullptr;
    InputField* field = nullptr;
    std::vector<std::string> values;
    std::vector<std::string> ended;
};

TEST_F(WidgetInputField, TypingEditingAndEndingWithReturn) {
    EXPECT_TRUE(placeholder->ActiveSelf());
    Type("ignored");  // not focused yet
    EXPECT_EQ(field->GetText(), "");

    Focus();
    EXPECT_TRUE(app->Input().TextInputActive());
    Type("Héllo");
    Type(" 世界");
    EXPECT_EQ(field->GetText(), "Héllo 世界");
    EXPECT_EQ(text->GetText(), "Héllo 世界");
    EXPECT_FALSE(placeholder->ActiveSelf());

    Press(Key::Backspace);  // removes one character, not one byte
    EXPECT_EQ(field->GetText(), "Héllo 世");
    // Home puts the caret at 0, so the typed character lands in front and the caret moves to 1.
    // Delete then removes the H after the caret.
    Press(Key::Home);
    Type(">");
    EXPECT_EQ(field->GetText(), ">Héllo 世");
    EXPECT_EQ(field->CaretPosition(), 1);
    Press(Key::Delete);
    EXPECT_EQ(field->GetText(), ">éllo 世");

    Press(Key::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(app->Input().TextInputActive());
    // Comparing the whole list also proves that the end of the edit was reported exactly once.
    EXPECT_EQ(ended, std::vector<std::string>{">éllo 世"});
    EXPECT_EQ(values.back(), ">éllo 世");
}

TEST_F(WidgetInputField, EscapeRestoresAndTapOutsideEnds) {
    field->SetText("Ada");
    Focus();
    Type(" Lovelace");
    // Escape brings back the text the edit started with, and the end is still reported, with the
    // restored text.
    Press(Key::Escape);
    EXPECT_EQ(field->GetText(), "Ada");
    EXPECT_EQ(ended, std::vector<std::string>{"Ada"});

    Focus();
    Type("!");
    // This point lies far outside the field, which spans y 910 to 1010. Unlike Escape, ending this
    // way keeps what was typed.
    app->Tap({540, 200});
    app->StepFrames(3);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended.back(), "Ada!");
}

TEST_F(WidgetInputField, FiltersLimitsAndPassword) {
    struct Case {
        InputField::ContentType type;
        int limit;
        const char* typed;
        const char* expected;
    };
    // A limit of 0 means no limit. The integer filter keeps a minus only at the start, the decimal
    // filter keeps only the first point, and Standard drops line breaks and tabs.
    const Case cases[] = {
        {InputField::ContentType::Standard, 5, "abcdefgh", "abcde"},
        {InputField::ContentType::IntegerNumber, 0, "-12-3a4.5", "-12345"},
        {InputField::ContentType::DecimalNumber, 0, "3.1.4x", "3.14"},
        {InputField::ContentType::Alphanumeric, 0, "a b_c1é", "abc1"},
        {InputField::ContentType::Standard, 0, "line\nbreak\t!", "linebreak!"},
    };
    for (const auto& c : cases) {
        field->SetText("");
        field->SetContentType(c.type);
        field->SetCharacterLimit(c.limit);
        Focus();
        Type(c.typed);
        EXPECT_EQ(field->GetText(), c.expected) << c.typed;
        // Ending the edit here lets the next case begin with a new one under its own type and
        // limit.
        Press(Key::Return);
    }
    // A value set from code obeys the same rules.
    field->SetContentType(InputField::ContentType::IntegerNumber);
    field->SetText("12ab3");
    EXPECT_EQ(field->GetText(), "123");

    field->SetContentType(InputField::ContentType::Password);
    // GetText keeps the real characters, while the text component shows one bullet for each of the
    // three.
    field->SetText("pw1");
    EXPECT_EQ(field->GetText(), "pw1");
    EXPECT_EQ(text->GetText(), "\u2022\u2022\u2022");

    field->SetInteractable(false);
    app->Tap({540, 960});
    app->StepFrames(3);
    EXPECT_FALSE(field->IsFocused());
}

}  // namespace
