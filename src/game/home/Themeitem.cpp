/*
 * Fills one album cell from a ThemeAtlasData and passes the player's taps on to the services.
 * InitView binds the child parts on first use, copies the album and sets the visible parts by its
 * lock status; the click and heart handlers then work from that copy. Clear hides the cell and
 * makes both handlers do nothing until the next InitView.
 */
#include "game/home/Themeitem.h"

#include <cmath>
#include <string>

#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/gameplay/ResultForms.h"
#include "game/player/PlayerService.h"
#include "game/ui/UIFormId.h"
#include "game/ui/UIUtils.h"

namespace game {

namespace {

// Switches the component's whole node, not just the component; the null test must come first
// because GetNode() needs a real object.
template <typename T>
void SetActive(T* component, bool active) {
    if (component != nullptr) ResultForms::SetActive(&component->GetNode(), active);
}

}  // namespace

bool Themeitem::Bind() {
    // Later calls return the first result, so the handlers are wired once even though InitView
    // runs for each album shown. A failed bind is not retried.
    if (m_Bound) return m_BindOk;
    m_Bound = true;
    engine::FormBinding bind(GetNode());
    m_Btn = bind.OnClick("", [this] { OnItemClick(); });
    m_ThemeImg = bind.Get<engine::Image>("Cover/ThemeImg");
    m_LockImg = bind.Get<engine::Image>("Cover/LockImg");
    m_Veil = bind.GetNode("Cover/Veil");
    m_HotTagImg = bind.Get<engine::Image>("HotTag");
    m_LikeTog = bind.OnToggled("LikeTog", [this](bool on) { OnLikeToggle(on); });
    m_ThemeNameTxt = bind.Get<engine::Text>("Name");
    m_ImgNumTxt = bind.Get<engine::Text>("ImgNum/Text");
    m_ProgressNode = bind.GetNode("Progress");
    m_GameProgess = bind.Get<engine::Slider>("Progress/Bar");
    m_GameProgessTxt = bind.Get<engine::Text>("Progress/Text");
    m_BindOk = bind.Ok();
    if (!m_BindOk) engine::Log::Error(bind.Error());
    return m_BindOk;
}

// The old album stays in `data`; m_HasData is what tells the handlers to ignore it.
void Themeitem::Clear() {
    m_HasData = false;
    GetNode().SetActive(false);
}

void Themeitem::InitView(const ThemeAtlasData& theme) {
    if (!Bind()) return;
    data = theme;
    m_HasData = true;
    GetNode().SetActive(true);
    m_ThemeNameTxt->SetText(ResultForms::Text(data.AtlasName));
    m_ImgNumTxt->SetText(std::to_string(data.ImgNum));
    ShowCover();

    SetActive(m_HotTagImg, data.TagStatus == 1 || data.TagStatus == 2);
    if (data.TagStatus == 1)
        UIUtils::ReplaceImageAtlasInModules(m_HotTagImg, "Home/ui_HomeNew_box_3");
    if (data.TagStatus == 2)
        UIUtils::ReplaceImageAtlasInModules(m_HotTagImg, "Home/ui_HomeNew_box_3_2");

    m_Applying = true;
    SetActive(m_LikeTog, data.LockStatus != 0);
    m_LikeTog->SetIsOnWithoutNotify(data.Favorite);
    m_Applying = false;

    // Status 0 shows the veil and the lock picture, 1 shows only the progress bar, and 2 shows a
    // different picture in the lock's place with no veil.
    const bool unlocked = data.LockStatus == 1;
    ResultForms::SetActive(m_Veil, data.LockStatus == 0);
    ResultForms::SetActive(m_ProgressNode, unlocked);
    SetActive(m_LockImg, !unlocked);
    if (unlocked) {
        m_GameProgess->SetValueWithoutNotify(data.GameProgess);
        // Progress is a fraction rounded to the nearest percent: 0.256 becomes 25.6 and shows as
        // "26%".
        m_GameProgessTxt->SetText(
            std::to_string(static_cast<int>(std::lround(data.GameProgess * 100.0f))) + "%");
        return;
    }
    UIUtils::ReplaceImageAtlasInModules(
        m_LockImg, data.LockStatus == 2 ? "Home/ui_HomeNew_box_4" : "Home/ui_Home_btn_4", true);
}

void Themeitem::ShowCover() {
    UIUtils::ReplaceImageAtlasInModules(m_ThemeImg,
                                        GameService::GetALLThemeCoverAtlasPath(data.ID));
}

void Themeitem::OnItemClick() {
    if (!m_HasData) return;
    ResultForms::PlayClick();
    GameService& service = GameService::Instance();
    // The cell's copy may be older than the service's (liked, unlocked since it was drawn).
    const ThemeAtlasData* current = service.GetThemeData(data.ID);
    // An album the service doesn't return falls back to the cell's copy, so a tap still has
    // something to open.
    const ThemeAtlasData& theme = current != nullptr ? *current : data;
    if (theme.LockStatus != 0) {
        service.OpenThemeAtlasForm(theme);
        return;
    }
    // Reached only with lock status 0: with at least one chance left the dialog offers to spend
    // it, otherwise the one with videos opens.
    const UIFormId dialog = PlayerService::Instance().Data.ThemeUnlockTims > 0
                                ? UIFormId::UnlockAtlasForm
                                : UIFormId::UnlockAtlasAdsForm;
    GameServiceLinks::Call(GameServiceLinks::Current().OpenUIForm, "OpenUIForm", dialog,
                           std::any(theme));
}

void Themeitem::OnLikeToggle(bool on) {
    if (m_Applying || !m_HasData) return;
    // The cell's copy is updated along with the service, so Data() agrees with the heart without a
    // redraw.
    data.Favorite = on;
    GameService::Instance().SetLikeTheme(data.ID, on);
}

}  // namespace game
