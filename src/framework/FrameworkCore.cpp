#include "framework/FrameworkCore.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "framework/ReferencePool.h"

namespace framework {

FrameworkCore::~FrameworkCore() {
    // Components go in reverse update order, so the ones others build on (events) go last.
    while (!m_Components.empty()) m_Components.pop_back();
}

void FrameworkCore::Register(std::unique_ptr<FrameworkComponent> component) {
    if (!component) {
        engine::Log::Error("Framework component is invalid.");
        return;
    }
    const int priority = component->Priority();
    auto at = std::find_if(m_Components.begin(), m_Components.end(),
                           [priority](const auto& c) { return c->Priority() < priority; });
    m_Components.insert(at, std::move(component));
}

std::vector<FrameworkComponent*> FrameworkCore::Components() const {
    std::vector<FrameworkComponent*> out;
    out.reserve(m_Components.size());
    for (const auto& c : m_Components) out.push_back(c.get());
    return out;
}

void FrameworkCore::Update(const engine::FrameTime& frame) {
    m_Updating = true;
    // Index loop: a component may register another while it is updated.
    for (std::size_t i = 0; i < m_Components.size(); ++i) {
        m_Components[i]->Update(frame);
        if (m_PendingShutdown) break;  // the rest of the frame is not run into a shutdown
    }
    m_Updating = false;
    if (!m_PendingShutdown) return;
    const ShutdownType type = *m_PendingShutdown;
    m_PendingShutdown.reset();
    RunShutdown(type);
}

void FrameworkCore::Shutdown(ShutdownType type) {
    if (m_Updating) {
        // A later request in the same frame wins only when it asks for more (Quit > Restart).
        if (!m_PendingShutdown || type > *m_PendingShutdown) m_PendingShutdown = type;
        return;
    }
    RunShutdown(type);
}

void FrameworkCore::RunShutdown(ShutdownType type) {
    engine::Log::Info(std::string("Shutdown game framework (") + ToString(type) + ")...");
    for (auto it = m_Components.rbegin(); it != m_Components.rend(); ++it) (*it)->Shutdown();
    ReferencePool::ClearAll();
    ++m_ShutdownCount;
    if (type == ShutdownType::Restart && m_RestartHandler) m_RestartHandler();
    if (type == ShutdownType::Quit && m_QuitHandler) m_QuitHandler();
}

}  // namespace framework
