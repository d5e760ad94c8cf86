#pragma once
// The start-up check screen: shows a localized text, plays the click sound and puts a UI
// sprite by image reference, so that tables, dictionaries, sounds and atlases are seen to
// work end to end before the game's own screens take over.

#include "game/ui/UGuiForm.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class DiagnosticForm : public UGuiForm {
public:
    static constexpr const char* AssetName = "DiagnosticForm";
    static constexpr const char* SpriteReference = "Common/ui_Common_btn_2";
    // Registers the logic class with the form manager.
    static void Register();
    static std::string AssetPath();

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

private:
    engine::Image* m_Sprite = nullptr;
    engine::Text* m_Status = nullptr;
};

}  // namespace game
