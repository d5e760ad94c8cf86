/*
 * Runs the dialog that spends one unlock chance on an album. OnOpen copies the album from the user
 * data and shows its cover and the chances left; OK takes a chance from PlayerService and unlocks
 * the album through GameService, while No or the back key leaves both untouched. Each handler
 * first checks Leaving(), so a second tap during closing does nothing.
 */
#include "game/home/UnlockAtlasForm.h"

#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "framework/UIComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/QKString.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/ResultForms.h"
#include "game/home/DialogForms.h"
#include "game/player/PlayerService.h"
#include "game/player/StatisticsEvent.h"
#include "game/ui/UIUtils.h"

namespace game {

void UnlockAtlasForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName,
                                        [] { return std::make_unique<UnlockAtlasForm>(); });
}

// The count goes in as ready-made rich text, so the localized pattern needs a placeholder that
// takes a string, not a number.
std::string UnlockAtlasForm::ChanceText(int chances) {
    return QKString::Format(ResultForms::Text("UnlockAtlasText3"),
                            "<color=red>" + std::to_string(chances) + "</color>");
}

void UnlockAtlasForm::Bind(engine::FormBinding& bind) {
    m_CoverImg = bind.Get<engine::Image>("Panel/Cover/Img");
    UnlockChanceTxt = bind.Get<engine::Text>("Panel/ChanceText");
    SetKeyButtons({bind.OnClick("Panel/OkBtn", [this] { OnOkClick(); })});
    bind.OnClick("Panel/NoBtn", [this] { OnNoClick(); });
}

void UnlockAtlasForm::OnOpen(const std::any& userData) {
    ResultDialog::OnOpen(userData);
    // Null when the user data is empty or holds another type; the dialog then still opens, with an
    // empty album and a logged warning.
    const auto* given = std::any_cast<ThemeAtlasData>(&userData);
    m_HasData = given != nullptr;
    m_Data = m_HasData ? *given : ThemeAtlasData{};
    if (!m_HasData) engine::Log::Warning("UnlockAtlasForm: opened without an album");
    if (m_HasData && m_CoverImg != nullptr)
        UIUtils::ReplaceImageAtlasInModules(m_CoverImg,
                                            GameService::GetALLThemeCoverAtlasPath(m_Data.ID));
    ResultForms::SetText(UnlockChanceTxt,
                         ChanceText(PlayerService::Instance().Data.ThemeUnlockTims));
}

void UnlockAtlasForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    ResultDialog::OnUpdate(elapseSeconds, realElapseSeconds);
    if (!Leaving() && DialogForms::BackPressed(*this)) OnNoClick();
}

void UnlockAtlasForm::OnOkClick() {
    if (Leaving()) return;
    ResultForms::PlayClick();
    // Without an album there is nothing to spend a chance on.
    if (m_HasData && PlayerService::Instance().UseUnlockThemeTimes()) {
        // The parameters are set before OnEvent so that they belong to this unlock event; "Level"
        // marks a chance spent, where the video dialog sends "AD".
        ResultForms::SetParam("Value", std::to_string(m_Data.ID));
        ResultForms::SetParam("Event", "Level");
        ResultForms::SetVersionParam();
        ResultForms::OnEvent(StatisticsEvent::ThemeUnlock);
        GameService::Instance().SetUnlockTheme(m_Data);
    }
    // Closes even when no chance could be spent, in which case the album stays as it was.
    CloseOnce();
}

void UnlockAtlasForm::OnNoClick() {
    if (Leaving()) return;
    ResultForms::PlayClick();
    FadeOut([this] { CloseOnce(); });
}

}  // namespace game
