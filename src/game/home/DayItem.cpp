/*
 * Draws one calendar cell and turns a tap on it into an event carrying the cell's date. ShowView
 * and ShowBlank give the cell its state and end in ShowSelect, which sets the ring and the
 * number's colour from the flags they have just written. PlayFinishAnim runs apart from that and
 * drives the scale of the finished mark and the alpha of the flash, so ShowView stops both before
 * it redraws. The drawing calls go through Bind first and do nothing when the cell's parts could
 * not be found.
 */
#include "game/home/DayItem.h"

#include "engine/App.h"
#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeTweens.h"
#include "engine/Text.h"
#include "engine/TweenEase.h"
#include "engine/TweenManager.h"
#include "game/app/Constant.h"
#include "game/app/QKNotification.h"
#include "game/gameplay/GameService.h"
#include "game/player/PlayerService.h"
#include "game/ui/UIUtils.h"

namespace game {
namespace {

void SetActive(engine::Node* node, bool on) {
    if (node != nullptr) node->SetActive(on);
}
template <typename T>
void SetActive(T* component, bool on) {
    if (component != nullptr) component->GetNode().SetActive(on);
}

}  // namespace

// The search runs once. Btn doubles as the remembered result: a failed search leaves it null, so
// later calls return false without searching or logging again.
bool DayItem::Bind() {
    if (m_Bound) return Btn != nullptr;
    m_Bound = true;
    engine::FormBinding bind(GetNode());
    Btn = bind.Get<engine::Button>("");
    Bg = bind.Get<engine::Image>("Bg");
    SelectIcon = bind.Get<engine::Image>("SelectIcon");
    DayName = bind.Get<engine::Text>("DayName");
    m_FinishNode = bind.GetNode("FinishNode");
    FinishIcon = bind.Get<engine::Image>("FinishNode/FinishIcon");
    FinishAnim = bind.Get<engine::Image>("FinishNode/FinishAnim");
    if (!bind.Ok()) {
        engine::Log::Error("DayItem: " + bind.Error());
        Btn = nullptr;
        return false;
    }
    Btn->onClick.Add([this] { OnBtnClick(); });
    return true;
}

void DayItem::ShowView(int year, int month, int day, const DateTime& today) {
    if (!Bind()) return;
    dateTime = DateTime(year, month, day);
    m_Blank = false;
    // The cell's date has no time of day, so the clock's is dropped too; at 18:30 today's cell
    // still compares equal.
    const DateTime todayDate = today.Date();
    m_Playable = dateTime <= todayDate;
    Btn->SetInteractable(m_Playable);
    SetActive(Bg, true);
    // Today is tested first because it also counts as playable. With today the 15th, the 15th gets
    // day_3, the 14th day_1 and the 16th day_4.
    const char* look = dateTime == todayDate ? "Home/ui_Home_day_3"
                       : m_Playable          ? "Home/ui_Home_day_1"
                                             : "Home/ui_Home_day_4";
    UIUtils::ReplaceImageAtlasInModules(Bg, std::string_view(look));
    DayName->SetText(std::to_string(day));
    const PlayerService& player = PlayerService::Instance();
    m_Finished = player.IsFinishDaily(year, month, day);
    // The badge that is on its way to the day being played places its mark itself.
    const DateTime played = GameService::Instance().CurDailyTime.Date();
    // While IsPassNewDaily is set, the played day keeps its mark hidden. HomeDailyPage::OnGetBadge
    // clears the flag and reloads the page, and that second ShowView shows the mark.
    const bool badgeComing = player.IsPassNewDaily && dateTime == played;
    // A finish animation may still be running from an earlier showing. It is killed before the
    // scale and alpha are reset, or it would go on writing over them.
    sequence1.Kill();
    sequence2.Kill();
    if (m_FinishNode != nullptr) m_FinishNode->Transform().SetLocalScale(1.0f);
    if (FinishAnim != nullptr) FinishAnim->SetColor(engine::Color(1, 1, 1, 0));
    SetActive(m_FinishNode, m_Finished && !badgeComing);
    ShowSelect(false);
}

void DayItem::ShowBlank() {
    if (!Bind()) return;
    m_Blank = true;
    m_Playable = false;
    m_Finished = false;
    dateTime = DateTime();
    Btn->SetInteractable(false);
    SetActive(Bg, false);
    SetActive(m_FinishNode, false);
    DayName->SetText("");
    ShowSelect(false);
}

void DayItem::ShowSelect(bool on) {
    if (!Bind()) return;
    // A blank cell refuses the selection whatever the caller asks. The tint below reads m_Selected
    // and m_Playable, so both must be up to date by then.
    m_Selected = on && !m_Blank;
    SetActive(SelectIcon, m_Selected);
    ApplyDayTint();
}

void DayItem::ApplyDayTint() {
    if (m_Selected) {
        DayName->SetColor(engine::Color::White());
        return;
    }
    DayName->SetColor(UIUtils::HexColor(m_Playable ? PlayableColor : FutureColor));
}

void DayItem::PlayFinishAnim() {
    if (!Bind() || m_Blank) return;
    engine::App* app = engine::App::Current();
    if (app == nullptr || m_FinishNode == nullptr) return;
    m_FinishNode->SetActive(true);
    auto& tweens = app->Tweens();
    // A second call restarts the animation; two live sequences would otherwise pull at the same
    // scale and alpha.
    sequence1.Kill();
    sequence2.Kill();
    engine::TweenSequence pop = tweens.CreateSequence();
    // Up to 1.2 in 0.3 s and back in 0.3 s, 0.6 s together. HomeDailyPage::MonthCheck counts on
    // that length when it times the cup, so change both together.
    pop.Append(engine::NodeTweens::Scale(tweens, *m_FinishNode, 1.2f, 0.3f))
        .Append(engine::NodeTweens::Scale(tweens, *m_FinishNode, 1.0f, 0.3f));
    engine::NodeTweens::Link(pop, GetNode());
    sequence1 = pop;
    if (FinishAnim != nullptr) {
        engine::TweenSequence flash = tweens.CreateSequence();
        flash.Append(engine::NodeTweens::Fade(tweens, *FinishAnim, 1.0f, 0.3f))
            .Append(engine::NodeTweens::Fade(tweens, *FinishAnim, 0.0f, 0.3f));
        engine::NodeTweens::Link(flash, GetNode());
        sequence2 = flash;
    }
}

void DayItem::OnBtnClick() {
    // The button is already disabled on such cells, but this method is public and a direct call
    // must meet the same rule.
    if (!Playable()) return;
    QKNotification::Push(this, Constant::Notification::EventId_Home,
                         Constant::Notification::Home_SelectDay, dateTime);
}

}  // namespace game
