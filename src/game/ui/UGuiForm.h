#pragma once
// Base of every game form: a form canvas with its own sorting order inside its group, the
// notch inset of 66 units, a group alpha, and closing by itself (at once, or after a wait).
// In a window wider than tall it sits in a centred column (FormOrientation).

#include <functional>

#include "game/ui/UGuiFormBase.h"

namespace game {

class FormOrientation;

class UGuiForm : public UGuiFormBase {
public:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    // Puts the form canvas at groupDepth × 10000 + depthInGroup × 100 + its original order;
    // nested canvases keep their offsets to it.
    void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override;

    // Every form closes itself with Close(true); Close(false) closes one second later.
    void Close(bool ignoreFade = false);
    // Closes after `waitTime` seconds, running `action` first; at once for waitTime ≤ 0
    // (the action is then not run).
    void WaitClose(float waitTime, std::function<void()> action = {});
    // Stops every wait and routine the form started.
    void StopAllRoutines();
    // Owner of the form's own timers and routines (cancelled with StopAllRoutines and when
    // the form's node goes away).
    const void* RoutineOwner() const { return this; }
    // Lays the form out for portrait and landscape windows (a centred column by default).
    FormOrientation* Orientation() const { return m_Orientation; }

private:
    FormOrientation* m_Orientation = nullptr;
};

// The base of forms that once could be replaced at run time; behaves as UGuiForm.
class QHFUGuiForm : public UGuiForm {
public:
    void OnHotfixInit(const std::string& name, const std::any& userData) {
        (void)name;
        (void)userData;
    }
    void* GetHotfixInstance() const { return nullptr; }

protected:
    std::string m_HotfixUGuiFormName;
};

}  // namespace game
