#pragma once
// Unlocking an album with one of the player's unlock chances (form 10025): how many
// chances are left, OK to spend one and open the album, No to keep them.

#include "game/gameplay/ResultDialog.h"
#include "game/gameplay/ThemeAtlasData.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class UnlockAtlasForm : public ResultDialog {
public:
    static constexpr const char* LogicName = "UnlockAtlasForm";
    static void Register();

    void OnOpen(const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void OnOkClick();
    void OnNoClick();

    // The chance line: the localized "UnlockAtlasText3" with the count in red.
    static std::string ChanceText(int chances);

    const ThemeAtlasData& Data() const { return m_Data; }
    engine::Text* ChanceTextField() const { return UnlockChanceTxt; }

protected:
    void Bind(engine::FormBinding& bind) override;

private:
    engine::Text* UnlockChanceTxt = nullptr;
    // The album's cover, so the player sees what the dialog opens.
    engine::Image* m_CoverImg = nullptr;
    ThemeAtlasData m_Data;
    bool m_HasData = false;
};

}  // namespace game
