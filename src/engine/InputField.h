#pragma once
// A one-line (or multi-line) text entry: a tap focuses it and turns on the OS text input
// (the on-screen keyboard on phones); typed text goes in at the caret, filtered by the
// content type and cut at the character limit; Return (single line) or a tap elsewhere
// ends the edit, Escape ends it and restores the text it began with. The value is shown in
// the text component, the placeholder while the value is empty.

#include <string>

#include "engine/Event.h"
#include "engine/Selectable.h"

namespace engine {

class Text;

class InputField : public Selectable, public PointerClickHandler {
public:
    enum class ContentType : std::uint8_t {
        Standard,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Password,
    };

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& GetText() const { return m_Text; }
    // Filters and limits `text`; raises onValueChanged when the value changed.
    void SetText(const std::string& text) { Set(text, true); }
    void SetTextWithoutNotify(const std::string& text) { Set(text, false); }

    // Characters (code points) allowed; 0 for no limit.
    int CharacterLimit() const { return m_CharacterLimit; }
    void SetCharacterLimit(int limit);
    ContentType GetContentType() const { return m_ContentType; }
    void SetContentType(ContentType type);
    bool MultiLine() const { return m_MultiLine; }
    void SetMultiLine(bool on) { m_MultiLine = on; }
    Color CaretColor() const { return m_CaretColor; }
    void SetCaretColor(Color c) { m_CaretColor = c; }

    void SetTextComponent(NodeRef node);
    void SetPlaceholder(NodeRef node);

    bool IsFocused() const { return m_Focused; }
    void ActivateInputField();
    // Ends the edit (raises onEndEdit with the value).
    void DeactivateInputField();
    // Caret position in characters from the start.
    int CaretPosition() const { return m_Caret; }
    void SetCaretPosition(int position);

    // Whether a character may be typed at `position` of `current` under `type`.
    static bool Accepts(ContentType type, const std::u32string& current, std::size_t position,
                        char32_t c, bool multiLine);

    void OnPointerClick(PointerEventData& e) override;
    void DrawAfterChildren(RenderContext& ctx) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update(const FrameTime& time) override;

private:
    void Set(const std::string& text, bool notify);
    void Insert(const std::string& utf8);
    void HandleKeys();
    bool PressedOutside() const;
    void Refresh();
    Text* TextComponent() const;
    void MeasureCaret(Text& text);

    std::string m_Text;
    std::string m_TextAtFocus;
    int m_Caret = 0;  // in code points
    int m_CharacterLimit = 0;
    ContentType m_ContentType = ContentType::Standard;
    bool m_MultiLine = false;
    Color m_CaretColor = Color::FromBytes(50, 50, 50);
    NodeRef m_TextNode;
    NodeRef m_Placeholder;
    bool m_Focused = false;
    bool m_FocusedThisFrame = false;
    double m_BlinkStart = 0.0;
    double m_Now = 0.0;
    // Where the caret was last measured, and for what.
    std::string m_CaretMeasuredFor;
    int m_CaretMeasuredAt = -1;
    Vec2 m_CaretRectSize{-1.0f, -1.0f};
    float m_CaretX = 0.0f;
    float m_CaretBaseline = 0.0f;
    float m_CaretSize = 0.0f;
};

}  // namespace engine
