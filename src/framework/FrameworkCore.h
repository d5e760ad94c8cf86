#pragma once
// The framework core: owns the framework components, updates them in priority order each
// frame and shuts them down. The game registers every component once at start-up
//   auto& events = core.AddComponent<framework::EventSystem>();
//   auto& tables = core.AddComponent<framework::DataTableComponent>(events, reader);
// and reaches them later through GetComponent<T>() (or keeps the references). A Shutdown
// requested while components are being updated (from a procedure or a button) runs after
// the current frame's updates have finished, so no component is torn down under its own
// call stack.

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/FrameTime.h"
#include "framework/FrameworkComponent.h"
#include "framework/ShutdownType.h"

namespace framework {

class FrameworkCore {
public:
    FrameworkCore() = default;
    ~FrameworkCore();
    FrameworkCore(const FrameworkCore&) = delete;
    FrameworkCore& operator=(const FrameworkCore&) = delete;

    // Makes, registers and returns a component; the core owns it for its whole life.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Register(std::move(component));
        return ref;
    }
    // Registers a component made elsewhere. nullptr is ignored with an error log.
    void Register(std::unique_ptr<FrameworkComponent> component);

    // The first registered component of type T (or derived from it), or nullptr.
    template <typename T>
    T* GetComponent() const {
        for (const auto& component : m_Components) {
            if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
        }
        return nullptr;
    }
    // Components in update order.
    std::vector<FrameworkComponent*> Components() const;

    // Updates every component once, higher priority first.
    void Update(const engine::FrameTime& frame);

    // Shuts every component down (lowest priority first), clears the reference pool, then:
    // Restart calls the restart handler (the game reloads its launch scene and procedures),
    // Quit calls the quit handler. Deferred to the end of Update when called during it.
    void Shutdown(ShutdownType type);
    // Whether a shutdown waits for the current Update to end.
    bool ShutdownPending() const { return m_PendingShutdown.has_value(); }

    void SetRestartHandler(std::function<void()> handler) { m_RestartHandler = std::move(handler); }
    void SetQuitHandler(std::function<void()> handler) { m_QuitHandler = std::move(handler); }

    // How many shutdowns of any type have run (tests and logs).
    int ShutdownCount() const { return m_ShutdownCount; }

private:
    void RunShutdown(ShutdownType type);

    std::vector<std::unique_ptr<FrameworkComponent>> m_Components;  // in update order
    std::function<void()> m_RestartHandler;
    std::function<void()> m_QuitHandler;
    std::optional<ShutdownType> m_PendingShutdown;
    bool m_Updating = false;
    int m_ShutdownCount = 0;
};

}  // namespace framework
