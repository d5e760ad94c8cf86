#pragma once
// The language page, opened from the settings page: one row per language the game offers,
// the one in use highlighted with a check mark. Picking another row switches the whole
// game to that language at once (every open form shows its texts in it) and remembers it
// for the next start; picking the row in use does nothing. Closing fades the page out and
// lets the home screen refresh its lists.

#include <optional>

#include "framework/Language.h"
#include "game/gameplay/ResultDialog.h"

namespace engine {
class Node;
}

namespace game {

class ScrollList;

class LanguageForm : public ResultDialog {
public:
    static constexpr const char* LogicName = "LanguageForm";
    static constexpr int SoundClick = 20;

    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Switches to the language of row `index` (nothing for the row in use).
    void OnLanguageClick(int index);
    void OnCloseClick();

    game::ScrollList* scrollList = nullptr;

protected:
    void Bind(engine::FormBinding& bind) override;

private:
    void RenderRow(int index, engine::Node& item);
    void OnLanguageRefreshed();

    // The language the rows were last drawn for.
    std::optional<framework::Language> m_ShownLanguage;
    bool m_Listening = false;
};

}  // namespace game
