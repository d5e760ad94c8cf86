/*
 * Runs the tutorial overlay over a pair of screen positions. OnInit binds the nodes and hands the
 * holes to the mask, OnOpen copies the caller's GuideData and places everything, and a press runs
 * the matching callback before closing. The positions in guideData are shared by placement and
 * presses, so MoveTo keeps both in step.
 */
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
#include "game/ui/FormOrientation.h"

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
    // A failed binding is only logged and the form carries on, which is why the hole, button and
    // mask pointers are tested before use.
    if (!bind.Ok()) engine::Log::Error(bind.Error());
    if (m_Mask)
        m_Mask->SetHoles({Hole_1 ? Hole_1->Ref() : engine::NodeRef{},
                          Hole_2 ? Hole_2->Ref() : engine::NodeRef{}});
    // The overlay covers the whole window in every shape; its openings are placed in world
    // units over the board, which moves them itself when the window turns.
    if (FormOrientation* orientation = Orientation()) orientation->SetHandler([](bool) {});
}

void GuideForm::Place(engine::Node* node, const Vector3& worldPos) {
    // Only x and y are used; z plays no part in placement.
    if (node != nullptr) node->Transform().SetPosition({worldPos.x, worldPos.y});
}

void GuideForm::OnOpen(const std::any& userData) {
    UGuiForm::OnOpen(userData);
    if (const auto* data = std::any_cast<GuideData>(&userData)) {
        guideData = *data;
    } else {
        engine::Log::Warning("GuideForm opened without its GuideData");
        // Drops callbacks left from an earlier opening, so a press then just closes the overlay.
        guideData = {};
    }
    MoveTo(guideData.Guide1Pos, guideData.Guide2Pos);
    // The overlay listens on the guide channel like every tutorial step; nothing is sent
    // there that changes it.
    QKNotification::SubscribeNotification(Constant::Notification::EventId_Guide,
                                          QKNotification::Key(this),
                                          [](const void*, const framework::GameEventArgs&) {});
}

// Stores the positions as well as moving the nodes, because a later press passes the stored value
// to its callback. The mask needs no call: its Draw reads the hole nodes' corners afresh.
void GuideForm::MoveTo(const Vector3& guide1Pos, const Vector3& guide2Pos) {
    guideData.Guide1Pos = guide1Pos;
    guideData.Guide2Pos = guide2Pos;
    Place(Hole_1, guide1Pos);
    Place(Hole_2, guide2Pos);
    if (GuideBtn_1) Place(&GuideBtn_1->GetNode(), guide1Pos);
    if (GuideBtn_2) Place(&GuideBtn_2->GetNode(), guide2Pos);
}

void GuideForm::OnClose(bool isShutdown, const std::any& userData) {
    // The key must be the same one OnOpen subscribed with, or the subscription would outlast this
    // opening.
    QKNotification::UnsubscribeNotification(Constant::Notification::EventId_Guide,
                                            QKNotification::Key(this));
    UGuiForm::OnClose(isShutdown, userData);
}

void GuideForm::OnGuide1Click() {
    if (IsLeave()) return;
    // The callback runs before Close, while guideData still belongs to this opening.
    if (guideData.Guide1Click) guideData.Guide1Click(guideData.Guide1Pos);
    Close(true);
}

void GuideForm::OnGuide2Click() {
    if (IsLeave()) return;
    if (guideData.Guide2Click) guideData.Guide2Click(guideData.Guide2Pos);
    Close(true);
}

}  // namespace game
