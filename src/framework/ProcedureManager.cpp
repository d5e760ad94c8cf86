/*
 * Hands each frame's scaled and unscaled delta times, and the shutdown, to the owned state
 * machine.
 */
#include "framework/ProcedureManager.h"

namespace framework {

void ProcedureManager::Update(const engine::FrameTime& frame) {
    m_Owner.Update(frame.deltaTime, frame.unscaledDeltaTime);
}

void ProcedureManager::Shutdown() {
    m_Owner.Shutdown();
}

}  // namespace framework
