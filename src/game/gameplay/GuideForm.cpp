#include "game/gameplay/GuideForm.h"

#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "framework/UIComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/QKNotification.h"
#include "game/gameplay/GuideMask.h"

namespace game {

void GuideForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName, [] { return std::make_unique<GuideForm>(); });
}

void GuideForm::OnInit(const std::any& userData) {
    UGuiForm::OnInit(userData);
    engine::FormBinding bind(GetNode());
    Hole_1 = bind.GetNode("Hole_1");
    Hole_2 = bind.GetNode("Hole_2");
    GuideBtn_1 = bind.OnClick("GuideBtn_1", [this] { OnGuide1Click(); });
    GuideBtn_2 = bind.OnClick("GuideBtn_2", [this] { OnGuide2Click(); });
    m_Mask = bind.Get<GuideMask>("Mask");
    if (!bind.Ok()) engine::Log::Error(bind.Error());
    if (m_Mask)
        m_Mask->SetHoles({Hole_1 ? Hole_1->Ref() : engine::NodeRef{},
                          Hole_2 ? Hole_2->Ref() : engine::NodeRef{}});
}

void GuideForm::Place(engine::Node* node, const Vector3& worldPos) {
    if (node != nullptr) node->Transform().SetPosition({worldPos.x, worldPos.y});
}

void GuideForm::OnOpen(const std::any& userData) {
    UGuiForm::OnOpen(userData);
    if (const auto* data = std::any_cast<GuideData>(&userData)) {
        guideData = *data;
    } else {
        engine::Log::Warning("GuideForm opened without its GuideData");
        guideData = {};
    }
    Place(Hole_1, guideData.Guide1Pos);
    Place(Hole_2, guideData.Guide2Pos);
    if (GuideBtn_1) Place(&GuideBtn_1->GetNode(), guideData.Guide1Pos);
    if (GuideBtn_2) Place(&GuideBtn_2->GetNode(), guideData.Guide2Pos);
    // The overlay listens on the guide channel like every tutorial step; nothing is sent
    // there that changes it.
    QKNotification::SubscribeNotification(Constant::Notification::EventId_Guide,
                                          QKNotification::Key(this),
                                          [](const void*, const framework::GameEventArgs&) {});
}

void GuideForm::OnClose(bool isShutdown, const std::any& userData) {
    QKNotification::UnsubscribeNotification(Constant::Notification::EventId_Guide,
                                            QKNotification::Key(this));
    UGuiForm::OnClose(isShutdown, userData);
}

void GuideForm::OnGuide1Click() {
    if (IsLeave()) return;
    if (guideData.Guide1Click) guideData.Guide1Click(guideData.Guide1Pos);
    Close(true);
}

void GuideForm::OnGuide2Click() {
    if (IsLeave()) return;
    if (guideData.Guide2Click) guideData.Guide2Click(guideData.Guide2Pos);
    Close(true);
}

}  // namespace game
