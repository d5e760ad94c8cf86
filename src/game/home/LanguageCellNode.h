#pragma once
// One row of the language list: its background (orange for the language in use, cream for
// the others), the check mark shown on the row in use, the language's own name and the
// row's button.

#include <string>

#include "engine/Component.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class LanguageCellNode : public engine::Component {
public:
    static constexpr const char* CurrentSprite = "Common/ui_Common_btn_2";
    static constexpr const char* OtherSprite = "Common/ui_Common_btn_4";

    engine::Image* Bg = nullptr;
    engine::Image* Icon = nullptr;
    engine::Text* Title = nullptr;
    engine::Button* Btn = nullptr;

    // The row's cell on a list item, made and bound on first use: the item's own image and
    // button, its "Icon" image and "Title" text.
    static LanguageCellNode& Of(engine::Node& item);

    // Shows the row for a language named `title`, in use or not.
    void Show(const std::string& title, bool current);
    bool IsCurrent() const { return m_Current; }

private:
    void Bind();

    bool m_Current = false;
};

}  // namespace game
