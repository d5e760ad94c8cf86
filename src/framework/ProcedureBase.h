#pragma once
// Base of every procedure, one state of the procedure state machine (launch, splash,
// version check, preload, main ...). A procedure moves the machine on by calling
// ChangeProcedure<T>() from its hooks; named values set on the owner are shared by all.

#include "framework/ProcedureOwner.h"

namespace framework {

class ProcedureBase {
public:
    virtual ~ProcedureBase() = default;

    // Once, when the procedure is added to the machine.
    virtual void OnInit(ProcedureOwner& procedureOwner) { (void)procedureOwner; }
    // Each time the machine changes to this procedure.
    virtual void OnEnter(ProcedureOwner& procedureOwner) { (void)procedureOwner; }
    // Each frame while current: game-clock and real-time seconds of the frame.
    virtual void OnUpdate(ProcedureOwner& procedureOwner, float elapseSeconds,
                          float realElapseSeconds) {
        (void)procedureOwner;
        (void)elapseSeconds;
        (void)realElapseSeconds;
    }
    // When the machine changes away, or shuts down while this procedure is current.
    virtual void OnLeave(ProcedureOwner& procedureOwner, bool isShutdown) {
        (void)procedureOwner;
        (void)isShutdown;
    }
    // Once, when the machine is shut down.
    virtual void OnDestroy(ProcedureOwner& procedureOwner) { (void)procedureOwner; }

protected:
    template <typename T>
    bool ChangeProcedure(ProcedureOwner& procedureOwner) {
        return procedureOwner.ChangeState<T>();
    }
};

}  // namespace framework
