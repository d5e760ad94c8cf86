#include "game/home/NetErrorForm.h"

#include "engine/FormBinding.h"
#include "framework/UIComponent.h"
#include "game/app/GameEntry.h"
#include "game/gameplay/GameService.h"
#include "game/home/DialogForms.h"
#include "game/player/StatisticsEvent.h"
#include "game/ui/UIExtension.h"

namespace game {

void NetErrorForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName, [] { return std::make_unique<NetErrorForm>(); });
}

void NetErrorForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    ResultDialog::OnUpdate(elapseSeconds, realElapseSeconds);
    if (DialogForms::BackPressed(*this)) OnCloseClick();
}

void NetErrorForm::Bind(engine::FormBinding& bind) {
    bind.OnClick("Panel/CloseBtn", [this] { OnCloseClick(); });
    bind.OnClick("Panel/OkBtn", [this] { OnCloseClick(); });
}

void NetErrorForm::OnCloseClick() {
    if (Leaving()) return;
    if (UIExtension::HasUIForm(UIFormId::DownloadResForm))
        UIExtension::CloseUIForm(UIFormId::DownloadResForm);
    if (UIExtension::HasUIForm(UIFormId::GameForm)) GameService::Instance().BackToHome();
    DialogForms::OnEvent(StatisticsEvent::NetErrorClose);
    CloseOnce();
}

}  // namespace game
