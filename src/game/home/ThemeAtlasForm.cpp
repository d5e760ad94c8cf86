/*
 * Shows one album at a time. Opening copies the album's data into the form, and the render
 * callbacks set up in Bind read that copy by index whenever a list draws an item. The title
 * picture is loaded asynchronously and checked against the open album when it arrives. The scroll
 * to the next picture to play is left to OnUpdate, because it needs the grid's measured sizes. The
 * home event subscription lasts from opening to closing.
 */
#include "game/home/ThemeAtlasForm.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/FormBinding.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Sprite.h"
#include "engine/SpriteAtlas.h"
#include "engine/Text.h"
#include "framework/UIComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/QKEventArgs.h"
#include "game/app/QKNotification.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/gameplay/ResultForms.h"
#include "game/home/DialogForms.h"
#include "game/home/StyleSelectitem.h"
#include "game/home/ThemeBtn.h"
#include "game/platform/AdsType.h"
#include "game/player/PlayerService.h"
#include "game/ui/ScrollList.h"
#include "game/ui/UIFormId.h"
#include "game/ui/UIUtils.h"

namespace game {

using N = Constant::Notification;

namespace {

// Forms the subscription key together with the form's pointer, so Subscribe and Unsubscribe must
// pass the same value.
constexpr std::uintptr_t kHomeHandler = 1;

GameServiceLinks& Links() {
    return GameServiceLinks::Current();
}

}  // namespace

void ThemeAtlasForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName,
                                        [] { return std::make_unique<ThemeAtlasForm>(); });
}

int ThemeAtlasForm::FrontierRow(int playedLvNum) {
    // Adding PerRow and taking 1 off again cancel out, so this is the count divided by three,
    // rounded down: 0 to 2 give row 0, 3 gives row 1, and 7 gives (7 + 3) / 3 - 1 = 2. A negative
    // count is treated as 0.
    return (std::max(playedLvNum, 0) + PerRow) / PerRow - 1;
}

void ThemeAtlasForm::OnInit(const std::any& userData) {
    UGuiForm::OnInit(userData);
    Bind();
}

void ThemeAtlasForm::Bind() {
    engine::FormBinding bind(GetNode());
    m_BGimg = bind.Get<engine::Image>("Bg");
    m_BGimg2 = bind.Get<engine::Image>("Content/Panel");
    m_TitleTxt = bind.Get<engine::Text>("Top/Title");
    m_TitleImg = bind.Get<engine::Image>("Content/Banner/TitleImg");
    m_TitleLdingImg = bind.Get<engine::Image>("Content/Banner/Loading");
    m_StyleList = bind.Get<ScrollList>("Content/Banner/StyleList");
    m_StageList = bind.Get<ScrollList>("Content/Panel/StageList");
    logoNode = bind.GetNode("Bottom/Logo");
    m_CrownTxt = bind.Get<engine::Text>("Content/Banner/Crowns/Text");
    bind.OnClick("Top/BackBtn", [this] { OnEscBtnClick(); });
    if (!bind.Ok()) {
        engine::Log::Error(bind.Error());
        return;
    }
    // The callback reads `data` at the moment of drawing, so setting it once serves whichever
    // album is open. An index outside the album's pictures hides the cell instead of leaving an
    // old picture in it.
    m_StageList->onItemRender = [this](int index, engine::Node& item) {
        auto* cell = item.GetComponent<ThemeBtn>();
        if (cell == nullptr) return;
        if (index < 0 || index >= data.ImgNum) {
            cell->Clear();
            return;
        }
        cell->InitView(data.ID, index);
    };
    m_StyleList->onItemRender = [this](int index, engine::Node& item) {
        auto* cell = item.GetComponent<StyleSelectitem>();
        if (cell == nullptr || index < 0 || index >= static_cast<int>(data.Styles.size())) return;
        cell->InitView(data.Styles[static_cast<std::size_t>(index)]);
    };
    // Both lists start empty; the title placeholder shows until the picture is there.
    m_StageList->SetChildCount(0);
    m_StyleList->SetChildCount(0);
}

void ThemeAtlasForm::OnOpen(const std::any& userData) {
    UGuiForm::OnOpen(userData);
    // The album comes from the opening argument, else from the service's current theme, else it is
    // an empty default. It is copied in each case, so the form does not depend on the caller's
    // object staying alive.
    if (const auto* given = std::any_cast<ThemeAtlasData>(&userData)) {
        data = *given;
    } else if (const ThemeAtlasData* current = GameService::Instance().GetCurThemeData()) {
        engine::Log::Warning("ThemeAtlasForm: opened without an album; showing the current one");
        data = *current;
    } else {
        engine::Log::Warning("ThemeAtlasForm: opened without an album");
        data = {};
    }
    GameService::Instance().CurThemeId = data.ID;
    Subscribe();
    if (m_StageList == nullptr) return;
    ResultForms::SetText(m_TitleTxt, ResultForms::Text(data.AtlasName));
    m_BGimg->SetColor(data.BGColor);
    m_BGimg2->SetColor(data.BGColor);
    // `data` must already hold the new album here, because the lists draw their items through
    // callbacks that read it.
    m_StyleList->SetChildCount(static_cast<int>(data.Styles.size()), true);
    m_StageList->SetChildCount(std::max(data.ImgNum, 0), true);
    m_StageList->RefreshViewItem();
    ShowBannerWhenReady();
    ShowCrownCount();

    // Each opening goes back to the loading picture, so a title left from an earlier album does
    // not show while the new one loads. The loading picture also stays when the atlas or the
    // sprite in it is missing.
    m_TitleLdingImg->SetAlpha(1.0f);
    m_TitleImg->GetNode().SetActive(false);
    const std::string atlas = GameService::GetThemeAtlasName(data.ID, 0);
    const std::string sprite = GameService::GetThemeBGName(data.ID, 0);
    // The album id and the node reference are captured so that a late answer can be recognised: it
    // is dropped when the node is gone or the form has moved on to another album.
    const int shown = data.ID;
    engine::NodeRef alive = GetNode().Ref();
    UIUtils::ReplaceAtlas2(
        atlas, [this, alive, shown, sprite](std::shared_ptr<engine::SpriteAtlas> loaded) {
            if (!alive || data.ID != shown) return;
            std::shared_ptr<engine::Sprite> s = loaded ? loaded->GetSprite(sprite) : nullptr;
            if (!s) return;
            m_TitleImg->SetEnabled(true);
            m_TitleImg->SetSprite(std::move(s));
            m_TitleImg->GetNode().SetActive(true);
            m_TitleLdingImg->SetAlpha(0.0f);
        });
    endOfFrame = true;
}

void ThemeAtlasForm::OnClose(bool isShutdown, const std::any& userData) {
    Unsubscribe();
    // Drops a scroll that is still waiting, in case the form closes before its grid was measured.
    // The next opening asks for a new one.
    endOfFrame = false;
    UGuiForm::OnClose(isShutdown, userData);
}

void ThemeAtlasForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    UGuiForm::OnUpdate(elapseSeconds, realElapseSeconds);
    // The grid measures its view in its first frames; the scroll waits for that.
    if (endOfFrame && m_StageList != nullptr && m_StageList->ViewPort().y > 0.0f &&
        m_StageList->ContentSize().y > 0.0f) {
        endOfFrame = false;
        PlaceAtFrontier();
    }
    if (DialogForms::BackPressed(*this)) OnEscBtnClick();
}

void ThemeAtlasForm::ShowCrownCount() {
    int crowns = 0;
    // Sums the crowns picture by picture. An album of 20 pictures with 12 crowns earned shows
    // "12/60"; a count of zero or less skips the loop and shows "0/0".
    for (int picture = 0; picture < data.ImgNum; ++picture)
        crowns += PlayerService::Instance().GetThemeCrownNum(data.ID, picture);
    ResultForms::SetText(
        m_CrownTxt, std::to_string(crowns) + "/" + std::to_string(std::max(data.ImgNum, 0) * 3));
}

void ThemeAtlasForm::PlaceAtFrontier() {
    if (m_StageList == nullptr) return;
    const int row = FrontierRow(PlayerService::Instance().GetThemeUnlockStageNum(data.ID));
    float y = 0.0f;
    // The offset is the height of the rows above the wanted one: with items 300 high and a top
    // margin of 20, row 2 starts at 320 * 2 = 640.
    if (row > 0) y = (m_StageList->ItemSize().y + m_StageList->marginTop) * static_cast<float>(row);
    // Near the end of a short album the last rows stay at the bottom of the view.
    const float room = m_StageList->ContentSize().y - m_StageList->ViewPort().y;
    // The inner max keeps the upper bound at 0 when the content is shorter than the view, since
    // std::clamp needs its bounds in order. With content 1000 high in a view of 800, an offset of
    // 640 is cut to 200.
    y = std::clamp(y, 0.0f, std::max(room, 0.0f));
    tmpPos = {m_StageList->GetCutContentPosition().x, y};
    m_StageList->SetCutContentPosition(tmpPos);
}

ThemeBtn* ThemeAtlasForm::FindCell(int index) const {
    if (m_StageList == nullptr) return nullptr;
    // The list reuses its items, so a cell counts only when its item is active and both its
    // picture and its theme match the open album.
    for (engine::Node* item : m_StageList->Items()) {
        auto* cell = item != nullptr ? item->GetComponent<ThemeBtn>() : nullptr;
        if (cell != nullptr && item->ActiveSelf() && cell->StageId() == index &&
            cell->ThemeId() == data.ID)
            return cell;
    }
    return nullptr;
}

void ThemeAtlasForm::ShowBannerWhenReady() {
    // The logo is the fallback and goes on first. When the banner is not loaded yet it stays until
    // OnHomeEvent hears that a banner is shown.
    ResultForms::SetActive(logoNode, true);
    if (!GameService::Instance().IsBannerLoaded()) return;
    // The banner takes the logo's place at the bottom.
    GameServiceLinks::Call(Links().ShowAdToConfig, "ShowAdToConfig", AdsType::AT_Banner_Bottom,
                           std::string(Constant::AD::ba_001), [](CallBackStatus) {});
    ResultForms::SetActive(logoNode, false);
}

void ThemeAtlasForm::OnEscBtnClick() {
    ResultForms::PlayClick();
    GameServiceLinks::Call(Links().CloseUIForm, "CloseUIForm", UIFormId::ThemeAtlasForm);
    GameServiceLinks::Call(Links().OpenUIForm, "OpenUIForm", UIFormId::HomeForm, std::any{});
}

void ThemeAtlasForm::Subscribe() {
    // The flag keeps a second opening without a close in between from subscribing twice, and lets
    // Unsubscribe be called when nothing is subscribed.
    if (m_Subscribed) return;
    m_Subscribed = true;
    QKNotification::SubscribeNotification(
        N::EventId_Home, QKNotification::Key(this, kHomeHandler),
        [this](const void* s, const framework::GameEventArgs& e) { OnHomeEvent(s, e); });
}

void ThemeAtlasForm::Unsubscribe() {
    if (!m_Subscribed) return;
    m_Subscribed = false;
    QKNotification::UnsubscribeNotification(N::EventId_Home,
                                            QKNotification::Key(this, kHomeHandler));
}

void ThemeAtlasForm::OnHomeEvent(const void* sender, const framework::GameEventArgs& e) {
    (void)sender;
    const QKEventArgs* args = QKEventArgs::IsExactly(e);
    // This only hides the logo; it comes back through ShowBannerWhenReady at the next opening.
    if (args != nullptr && args->EventType == N::Home_ShowBanner)
        ResultForms::SetActive(logoNode, false);
}

}  // namespace game
