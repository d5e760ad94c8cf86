#pragma once
// Base of every framework component (events, procedures, data tables, settings,
// localization, resources, sound, UI, web requests). The FrameworkCore owns the components,
// updates them once per frame in priority order and shuts them down in reverse order.

#include "engine/FrameTime.h"

namespace framework {

class FrameworkComponent {
public:
    virtual ~FrameworkComponent() = default;

    // Higher priorities are updated first and shut down last. Components of equal priority
    // keep their registration order.
    virtual int Priority() const { return 0; }

    // Called once per frame on the main thread.
    virtual void Update(const engine::FrameTime& frame) { (void)frame; }

    // Releases everything the component holds (queues, tables, texts, pending loads) and
    // leaves it as freshly made, usable again after a restart.
    virtual void Shutdown() {}

    // A short name for logs ("Event", "Setting").
    virtual const char* Name() const = 0;
};

}  // namespace framework
