#include "game/resources/LoadingWaitForm.h"

#include "engine/Node.h"

namespace game {

void LoadingWaitForm::Show(bool show) {
    s_Showing = show;
    Apply();
}

void LoadingWaitForm::Attach(engine::Node* overlay) {
    s_Overlay = overlay;
    Apply();
}

void LoadingWaitForm::Apply() {
    if (s_Overlay == nullptr) return;
    s_Overlay->SetActive(s_Showing);
    if (s_Showing) s_Overlay->SetAsLastSibling();
}

}  // namespace game
