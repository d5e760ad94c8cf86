#pragma once
// The procedure component: the game adds its procedures once, starts the machine with the
// entrance procedure, and the manager updates the current procedure every frame.
//   procedures.AddProcedure<ProcedureLaunch>();  ...  procedures.StartProcedure<ProcedureLaunch>();

#include <memory>
#include <typeinfo>
#include <utility>

#include "framework/FrameworkComponent.h"
#include "framework/ProcedureBase.h"
#include "framework/ProcedureOwner.h"

namespace framework {

class ProcedureManager final : public FrameworkComponent {
public:
    int Priority() const override { return -2; }  // after the components procedures wait on
    const char* Name() const override { return "Procedure"; }
    void Update(const engine::FrameTime& frame) override;
    // Leaves the current procedure, destroys every procedure and drops the named values.
    void Shutdown() override;

    // Adds a procedure (OnInit runs now). A second procedure of the same type is refused.
    template <typename T, typename... Args>
    T* AddProcedure(Args&&... args) {
        auto procedure = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = procedure.get();
        return m_Owner.Add(std::move(procedure)) ? raw : nullptr;
    }
    // Enters the entrance procedure. Refused when the machine already runs.
    template <typename T>
    bool StartProcedure() {
        return m_Owner.Start(typeid(T));
    }

    ProcedureBase* CurrentProcedure() const { return m_Owner.CurrentState(); }
    float CurrentProcedureTime() const { return m_Owner.CurrentStateTime(); }
    template <typename T>
    bool HasProcedure() const {
        return m_Owner.HasState<T>();
    }
    template <typename T>
    T* GetProcedure() const {
        return m_Owner.GetState<T>();
    }
    ProcedureOwner& Owner() { return m_Owner; }

private:
    ProcedureOwner m_Owner;
};

}  // namespace framework
