/*
 * Shows the awards list, one block of cups per year, and runs a callback when the form closes.
 * OnOpen subscribes to the home and common notifications, takes the callback from the user data,
 * settles the logo and banner, then calls Build. Build recreates the year blocks and keeps
 * pointers to them in m_Years, which a language change later walks. The close button and the back
 * key both go through OnCloseClick, which fades out before closing, and OnClose undoes the
 * subscriptions.
 */
#include "game/home/AwardsForm.h"

#include <algorithm>

#include "engine/FormBinding.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ScrollRect.h"
#include "framework/UIComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/QKEventArgs.h"
#include "game/app/QKNotification.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/gameplay/ResultForms.h"
#include "game/home/AwardsListItem.h"
#include "game/home/DialogForms.h"
#include "game/player/StatisticsEvent.h"
#include "game/ui/TemplateSlot.h"
#include "game/util/QKTimeUtils.h"

namespace game {
namespace {

using N = Constant::Notification;
// These ids tell the form's two subscriptions apart. OnClose must build its keys from the same ids
// to remove them.
constexpr std::uintptr_t kHomeHandler = 1;
constexpr std::uintptr_t kCommonHandler = 2;

}  // namespace

void AwardsForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName, [] { return std::make_unique<AwardsForm>(); });
}

void AwardsForm::Bind(engine::FormBinding& bind) {
    AwardsScrollRect = bind.Get<engine::ScrollRect>("Panel/AwardsScrollRect");
    // The row template sits on the same node as the scroll rect, hence the repeated path.
    mAwardsListItem = bind.Get<TemplateSlot>("Panel/AwardsScrollRect");
    m_Content = bind.GetNode("Panel/AwardsScrollRect/Content");
    logoNode = bind.GetNode("logoNode");
    bind.OnClick("Panel/CloseBtn", [this] {
        ResultForms::PlayClick();
        OnCloseClick();
    });
}

void AwardsForm::OnOpen(const std::any& userData) {
    ResultDialog::OnOpen(userData);
    // The flag keeps a repeated OnOpen from subscribing twice; OnClose clears it so that the next
    // opening subscribes again.
    if (!m_Subscribed) {
        m_Subscribed = true;
        QKNotification::SubscribeNotification(
            N::EventId_Home, QKNotification::Key(this, kHomeHandler),
            [this](const void* s, const framework::GameEventArgs& e) { OnHomeEvent(s, e); });
        QKNotification::SubscribeNotification(
            N::EventId_Common, QKNotification::Key(this, kCommonHandler),
            [this](const void* s, const framework::GameEventArgs& e) { OnCommonEvent(s, e); });
    }
    closeCallback = nullptr;
    // The cast matches the exact type only, so a caller must wrap its action in
    // std::function<void()>. A bare lambda or empty user data leaves the callback unset.
    if (const auto* action = std::any_cast<std::function<void()>>(&userData)) closeCallback = *action;
    if (logoNode != nullptr) logoNode->SetActive(true);
    // A banner that is already loaded replaces the logo now; otherwise the logo stays until
    // Home_ShowBanner arrives.
    if (GameService::Instance().IsBannerLoaded()) {
        GameServiceLinks::Call(GameServiceLinks::Current().ShowAdToConfig, "ShowAdToConfig",
                               AdsType::AT_Banner_Bottom, std::string(Constant::AD::ba_001),
                               [](CallBackStatus) {});
        if (logoNode != nullptr) logoNode->SetActive(false);
    }
    Build();
}

void AwardsForm::Build() {
    // The pointers are dropped before the early return and before their nodes are destroyed, so
    // m_Years does not keep old blocks.
    m_Years.clear();
    if (m_Content == nullptr || mAwardsListItem == nullptr) return;
    m_Content->DestroyChildren();
    const DateTime now = QKTimeUtils::CurrentNetTime();
    const DateTime& start = GameService::DailyStartTime;
    const float width = m_Content->Transform().Size().x;
    float y = 0.0f;
    // With a start in March 2023 and a current date in February 2025, the blocks hold months 2 to
    // 1, 12 to 1 and 12 to 3. The year limits apply at both ends, so a single shared year runs
    // from the start month to the current one.
    for (int year = now.Year(); year >= start.Year(); --year) {
        const int first = year == start.Year() ? start.Month() : 1;
        const int last = year == now.Year() ? now.Month() : 12;
        if (first > last) continue;
        engine::Node* block = mAwardsListItem->Instantiate(*m_Content);
        auto* item = block ? block->GetComponent<AwardsListItem>() : nullptr;
        if (item == nullptr) break;
        const float blockWidth = block->Transform().SizeDelta().x;
        block->Transform().SetAnchoredPosition({std::max(0.0f, (width - blockWidth) / 2.0f), -y});
        // Show returns the grown height, so a first block of 500 puts the second one at -524.
        y += item->Show(year, first, last) + BlockSpacing;
        m_Years.push_back(item);
    }
    auto& content = m_Content->Transform();
    content.SetSizeDelta({content.SizeDelta().x, y});
    if (AwardsScrollRect != nullptr) {
        // The scroll position is set after the resize because a normalized position depends on the
        // content's height.
        AwardsScrollRect->StopMovement();
        AwardsScrollRect->SetVerticalNormalizedPosition(1.0f);
    }
}

void AwardsForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    ResultDialog::OnUpdate(elapseSeconds, realElapseSeconds);
    if (DialogForms::BackPressed(*this)) {
        ResultForms::PlayClick();
        OnCloseClick();
    }
}

void AwardsForm::OnCloseClick() {
    FadeOut([this] { CloseOnce(); });
}

void AwardsForm::OnHomeEvent(const void*, const framework::GameEventArgs& e) {
    const QKEventArgs* args = QKEventArgs::IsExactly(e);
    if (args == nullptr) return;
    if (args->EventType == N::Home_ShowBanner && logoNode != nullptr) logoNode->SetActive(false);
}

void AwardsForm::OnCommonEvent(const void*, const framework::GameEventArgs& e) {
    const QKEventArgs* args = QKEventArgs::IsExactly(e);
    if (args == nullptr || args->EventType != N::Refresh_Language) return;
    for (AwardsListItem* year : m_Years) year->Relocalize();
}

void AwardsForm::OnClose(bool isShutdown, const std::any& userData) {
    if (m_Subscribed) {
        m_Subscribed = false;
        QKNotification::UnsubscribeNotification(N::EventId_Home,
                                                QKNotification::Key(this, kHomeHandler));
        QKNotification::UnsubscribeNotification(N::EventId_Common,
                                                QKNotification::Key(this, kCommonHandler));
    }
    ResultForms::OnEvent(StatisticsEvent::AwardsClose);
    // The callback is moved out and the member cleared before the base class closes, then it runs
    // last, when the form's own closing work is done.
    std::function<void()> done = std::move(closeCallback);
    closeCallback = nullptr;
    ResultDialog::OnClose(isShutdown, userData);
    if (done) done();
}

}  // namespace game
