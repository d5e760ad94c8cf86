/*
 * Edits a UTF-8 string at a caret counted in code points. While focused, each Update first checks
 * whether the edit must end, then inserts the typed text and handles the editing keys; values set
 * from code go through Set instead. Both paths use Accepts and the character limit, then Refresh
 * the shown nodes before raising onValueChanged. DrawAfterChildren paints the caret from a cached
 * measurement that is renewed when the value, the caret or the text rectangle changes.
 */
#include "engine/InputField.h"

#include <cmath>

#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/TextLayout.h"

namespace engine {
namespace {

constexpr double kBlinkPeriod = 1.06;  // seconds for one on-off cycle of the caret

// The lead byte tells the sequence length and each following byte carries six bits. U+00E9 becomes
// C3 A9: 0xC0 | 3, then 0x80 | 0x29. The input must hold valid code points.
std::string EncodeUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool IsAsciiDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

}  // namespace

// Judges one character against the text without it, at the place it would take. Since each
// keystroke is judged alone, unfinished numbers such as "-" or "." are accepted, and readers of a
// numeric field must not assume that the value parses.
bool InputField::Accepts(ContentType type, const std::u32string& current, std::size_t position,
                         char32_t c, bool multiLine) {
    // Tested before the control character filter, which would reject a newline as well.
    if (c == U'\n') return multiLine && type == ContentType::Standard;
    // This drops tabs and carriage returns, so a CR LF line break in a multi-line field is kept as
    // LF alone.
    if (c < 0x20 || c == 0x7F) return false;
    switch (type) {
        case ContentType::Standard:
        case ContentType::Password:
            return true;
        case ContentType::Alphanumeric:
            return IsAsciiDigit(c) || IsAsciiLetter(c);
        case ContentType::IntegerNumber:
        case ContentType::DecimalNumber: {
            // With "-5" and the caret at 0, a digit is refused, because it would end up in front
            // of the sign.
            if (IsAsciiDigit(c)) return position > 0 || current.empty() || current[0] != U'-';
            if (c == U'-') return position == 0 && current.find(U'-') == std::u32string::npos;
            return c == U'.' && type == ContentType::DecimalNumber &&
                   current.find(U'.') == std::u32string::npos;
        }
    }
    return false;
}

void InputField::SetCharacterLimit(int limit) {
    // A negative limit becomes 0, which means no limit.
    m_CharacterLimit = std::max(0, limit);
    // Runs the present value through the new limit, which may shorten it and raise onValueChanged.
    Set(m_Text, true);
}

void InputField::SetContentType(ContentType type) {
    // Stored first, because Set filters and Refresh displays by the new type.
    m_ContentType = type;
    Set(m_Text, true);
}

void InputField::SetTextComponent(NodeRef node) {
    m_TextNode = std::move(node);
    Refresh();
}

void InputField::SetPlaceholder(NodeRef node) {
    m_Placeholder = std::move(node);
    Refresh();
}

// Looked up on each call and null when the node or its Text component is absent, so callers test
// the result.
Text* InputField::TextComponent() const {
    Node* node = m_TextNode.Get();
    return node ? node->GetComponent<Text>() : nullptr;
}

// The argument may be m_Text itself, as in the two setters above: it is decoded in full before
// m_Text is assigned.
void InputField::Set(const std::string& text, bool notify) {
    // Keep only what could have been typed: the filter and the limit apply to every value.
    const std::u32string in = TextLayout::DecodeUtf8(text);
    std::u32string kept;
    for (char32_t c : in) {
        if (m_CharacterLimit > 0 && static_cast<int>(kept.size()) >= m_CharacterLimit) break;
        // Rejected characters do not use up the limit, and each test sees what was kept so far.
        // For an integer field "12-3" becomes "123", since the minus is not at position 0.
        if (Accepts(m_ContentType, kept, kept.size(), c, m_MultiLine)) kept += c;
    }
    const std::string clean = EncodeUtf8(kept);
    m_Caret = std::min(m_Caret, static_cast<int>(kept.size()));
    if (clean == m_Text) {
        // An equal value may still need a new display, for instance after the type changed to or
        // from Password.
        Refresh();
        return;
    }
    m_Text = clean;
    m_Caret = static_cast<int>(kept.size());
    Refresh();
    // Raised last, so a handler that reads or sets the field finds it consistent.
    if (notify) onValueChanged.Invoke(m_Text);
}

void InputField::SetCaretPosition(int position) {
    const int length = static_cast<int>(TextLayout::DecodeUtf8(m_Text).size());
    // Clamped to the code point count, so a multi-byte character is one step and callers may pass
    // -1 or length + 1.
    m_Caret = std::clamp(position, 0, length);
    // Restarting the blink makes the caret visible right after it moves.
    m_BlinkStart = m_Now;
}

void InputField::Insert(const std::string& utf8) {
    std::u32string text = TextLayout::DecodeUtf8(m_Text);
    std::size_t caret = std::min<std::size_t>(m_Caret, text.size());
    bool changed = false;
    for (char32_t c : TextLayout::DecodeUtf8(utf8)) {
        // Once the text is full nothing more can fit, so the loop stops, while a refused character
        // is merely skipped. With a limit of 5, "abcd" and the caret at 2, inserting "xy" gives
        // "abxcd" with the caret at 3.
        if (m_CharacterLimit > 0 && static_cast<int>(text.size()) >= m_CharacterLimit) break;
        if (!Accepts(m_ContentType, text, caret, c, m_MultiLine)) continue;
        text.insert(text.begin() + static_cast<std::ptrdiff_t>(caret), c);
        ++caret;
        changed = true;
    }
    m_Caret = static_cast<int>(caret);
    m_BlinkStart = m_Now;
    // If nothing was accepted, the value is unchanged and no event is raised.
    if (!changed) return;
    m_Text = EncodeUtf8(text);
    Refresh();
    onValueChanged.Invoke(m_Text);
}

void InputField::ActivateInputField() {
    if (m_Focused || !IsInteractable() || !IsActiveAndEnabled()) return;
    m_Focused = true;
    m_FocusedThisFrame = true;
    // Kept for Escape, which puts this value back.
    m_TextAtFocus = m_Text;
    m_Caret = static_cast<int>(TextLayout::DecodeUtf8(m_Text).size());
    m_BlinkStart = m_Now;
    if (App::Current()) App::Current()->Input().SetTextInputActive(true);
}

void InputField::DeactivateInputField() {
    if (!m_Focused) return;
    // Cleared before the event, so a handler that calls this method again returns at once. Because
    // the OS text input is also off by then, a handler may focus a field again without having that
    // undone here.
    m_Focused = false;
    if (App::Current()) App::Current()->Input().SetTextInputActive(false);
    onEndEdit.Invoke(m_Text);
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    ActivateInputField();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Refresh();
}

void InputField::OnDisable() {
    // A field disabled during an edit still raises onEndEdit and turns the OS text input off.
    DeactivateInputField();
    Selectable::OnDisable();
}

bool InputField::PressedOutside() const {
    App* app = App::Current();
    if (!app) return false;
    // Uses Pointers() rather than Touches(), so the synthetic fingers of a pinch do not end the
    // edit. One new press outside is enough, even if another is inside.
    for (const Touch& t : app->Input().Pointers()) {
        if (t.phase != TouchPhase::Began) continue;
        const Vec2 canvas = app->ScreenToCanvas(t.position);
        if (!Transform().ContainsWorldPoint(canvas)) return true;
    }
    return false;
}

// Called from Update after it has checked that an App exists, so the pointer is used here without
// a test.
void InputField::HandleKeys() {
    Input& input = App::Current()->Input();
    std::u32string text = TextLayout::DecodeUtf8(m_Text);
    const int length = static_cast<int>(text.size());
    if (input.GetKeyDown(Key::Escape)) {
        // The old value goes back before the edit ends, so onValueChanged comes first, if the text
        // differs, and onEndEdit then receives the restored text.
        Set(m_TextAtFocus, true);
        DeactivateInputField();
        return;
    }
    if (input.GetKeyDown(Key::Return)) {
        if (!m_MultiLine) {
            DeactivateInputField();
            return;
        }
        Insert("\n");
    }
    const bool back = input.GetKeyDown(Key::Backspace) && m_Caret > 0;
    const bool del = input.GetKeyDown(Key::Delete) && m_Caret < length;
    if (back || del) {
        // Backspace in "abcd" with the caret at 3 removes "c" and leaves the caret at 2; Delete
        // with the caret at 2 removes the same character and the caret stays. If both keys go down
        // in one frame, only Backspace acts.
        const int at = back ? m_Caret - 1 : m_Caret;
        text.erase(static_cast<std::size_t>(at), 1);
        m_Caret = at;
        m_Text = EncodeUtf8(text);
        m_BlinkStart = m_Now;
        Refresh();
        onValueChanged.Invoke(m_Text);
    }
    // The call clamps, so Left at the start and Right at the end do nothing but restart the blink.
    if (input.GetKeyDown(Key::Left)) SetCaretPosition(m_Caret - 1);
    if (input.GetKeyDown(Key::Right)) SetCaretPosition(m_Caret + 1);
    if (input.GetKeyDown(Key::Home)) SetCaretPosition(0);
    if (input.GetKeyDown(Key::End)) SetCaretPosition(length);
}

void InputField::Update(const FrameTime& time) {
    Selectable::Update(time);
    // Updated even without focus, so that a later activation starts its blink from a recent time.
    m_Now = time.unscaledTime;
    if (!m_Focused) return;
    // The field can lose its interactable state during an edit; it then ends like a normal one.
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    App* app = App::Current();
    if (!app) return;
    // The press that focused the field must not also count as a press elsewhere.
    if (!m_FocusedThisFrame && PressedOutside()) {
        DeactivateInputField();
        return;
    }
    m_FocusedThisFrame = false;
    const std::string& typed = app->Input().InputString();
    // Text goes in before the keys are handled, so characters that arrive in the same frame as
    // Return are part of the value given to onEndEdit.
    if (!typed.empty()) Insert(typed);
    HandleKeys();
}

void InputField::Refresh() {
    if (Text* text = TextComponent()) {
        if (m_ContentType == ContentType::Password) {
            std::string dots;
            const auto count = TextLayout::DecodeUtf8(m_Text).size();
            // One bullet per code point, not per byte, so the shown length matches the number of
            // characters.
            for (std::size_t i = 0; i < count; ++i) dots += "\u2022";
            text->SetText(dots);
        } else {
            text->SetText(m_Text);
        }
    }
    if (Node* placeholder = m_Placeholder.Get()) placeholder->SetActive(m_Text.empty());
}

void InputField::MeasureCaret(Text& text) {
    const Rect rect = text.Transform().GetRect();
    const TextLayout& layout = text.Layout();
    const float size =
        static_cast<float>(layout.UsedFontSize() > 0 ? layout.UsedFontSize() : text.FontSize());
    m_CaretSize = size;
    m_CaretRectSize = rect.Size();
    // The cache keys are stored before the early return below, so an empty value is not measured
    // again each frame either.
    m_CaretMeasuredFor = m_Text;
    m_CaretMeasuredAt = m_Caret;
    const auto& lines = layout.Lines();
    if (lines.empty()) {
        // No text yet: the caret waits where the alignment would start a line.
        const auto a = static_cast<int>(text.Alignment()) % 3;
        // The alignment value is row * 3 + column, with row 0 at the top and column 0 at the left.
        // Value 4 is the middle of both: in a rectangle 40 high with size 20 the baseline lands at
        // 10 + 4 = 14.
        const auto row = static_cast<int>(text.Alignment()) / 3;
        m_CaretX = a == 0 ? 0.0f : a == 1 ? rect.w * 0.5f : rect.w;
        m_CaretBaseline = row == 0   ? rect.h - size
                          : row == 1 ? (rect.h - size) * 0.5f + size * 0.2f
                                     : size * 0.2f;
        return;
    }
    // The caret sits after the prefix of the last line it is on, measured in the text's
    // own rectangle (origin lower-left).
    const auto& line = lines.back();
    m_CaretBaseline = line.baseline;
    // The first glyph's x already includes the alignment offset, so the prefix width can simply be
    // added to it.
    const float start = line.glyphCount > 0 ? layout.Glyphs()[line.firstGlyph].x : 0.0f;
    const auto all = TextLayout::DecodeUtf8(m_Text);
    // Found by counting back from the end of the value: with 11 characters and a last line of 5,
    // the line starts at 6, and a caret at 8 has a prefix of 2 characters.
    const std::size_t lineStart =
        all.size() >= line.text.size() ? all.size() - line.text.size() : 0;
    // Held at or above the line start, because the unsigned subtraction below would wrap around
    // otherwise.
    const std::size_t caret =
        std::max<std::size_t>(lineStart, std::min<std::size_t>(m_Caret, all.size()));
    TextSettings settings;
    settings.font = text.GetFont();
    settings.fontSize = static_cast<int>(size);
    // Overflow keeps the prefix on one line, so its width is not cut by wrapping.
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    const std::u32string prefix = all.substr(lineStart, caret - lineStart);
    m_CaretX = start + TextLayout::PreferredWidth(EncodeUtf8(prefix), settings);
}

void InputField::DrawAfterChildren(RenderContext& ctx) {
    if (!m_Focused) return;
    // Shown in the first half of each cycle: drawn 0.3 s after the last edit, hidden at 0.7 s and
    // drawn again at 1.2 s.
    if (std::fmod(m_Now - m_BlinkStart, kBlinkPeriod) >= kBlinkPeriod * 0.5) return;
    Text* text = TextComponent();
    if (!text) return;
    const Rect rect = text->Transform().GetRect();
    // Measured again only when the value, the caret or the rectangle changed, so a field
    // waiting for input costs nothing per frame.
    if (m_CaretMeasuredFor != m_Text || m_CaretMeasuredAt != m_Caret ||
        m_CaretRectSize != rect.Size()) {
        MeasureCaret(*text);
    }
    const TextLayout& layout = text->Layout();
    const float size = m_CaretSize;
    // If the layout has no font metrics, the line is split into 0.8 of the size above the baseline
    // and 0.2 below. The descent is used without its sign, so either sign convention works.
    const float ascent = layout.Ascent() > 0.0f ? layout.Ascent() : size * 0.8f;
    const float descent =
        std::fabs(layout.Descent()) > 0.0f ? std::fabs(layout.Descent()) : size * 0.2f;
    const RectTransform& rt = text->Transform();
    // The caret was measured from the corner of the text's rectangle, but drawing happens in this
    // field's space, so both end points go through world space.
    const Vec2 b = Transform().WorldToLocal(
        rt.LocalToWorld({rect.x + m_CaretX, rect.y + m_CaretBaseline - descent}));
    const Vec2 t = Transform().WorldToLocal(
        rt.LocalToWorld({rect.x + m_CaretX, rect.y + m_CaretBaseline + ascent}));
    // A fraction of the font size with a floor of 2: size 40 gives 3.2, and sizes up to 25 give 2.
    const float width = std::max(2.0f, size * 0.08f);
    // Moved left by half its width, so the bar is centred on the gap between two characters.
    ctx.FillRect({b.x - width * 0.5f, b.y, width, t.y - b.y}, m_CaretColor);
}

}  // namespace engine
