#pragma once
// Base of the game's launch procedures. A procedure that shows dialogs before the form
// manager has its forms uses the built-in dialog (UseNativeDialog).

#include "framework/ProcedureBase.h"
#include "framework/ProcedureOwner.h"

namespace game {

using ProcedureOwner = framework::ProcedureOwner;

class ProcedureBase : public framework::ProcedureBase {
public:
    virtual bool UseNativeDialog() const { return false; }
};

}  // namespace game
