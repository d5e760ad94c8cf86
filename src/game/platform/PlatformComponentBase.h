#pragma once
// The framework layer's view of the platform component: the native service (ads,
// purchases, analytics, native actions) as the rest of the frame sees it. The game's
// PlatformComponent derives from it.

#include <string>

#include "framework/FrameworkComponent.h"

namespace game {

class PlatformComponentBase : public framework::FrameworkComponent {
public:
    const char* Name() const override { return "Platform"; }

    // Whether the native side reports a debug build.
    virtual bool IsDebugMode() const { return m_IsDebugMode; }
    void SetDebugMode(bool debug) { m_IsDebugMode = debug; }

    // An engine error or exception, forwarded to the native crash reporter.
    virtual void RecordCustomException(const std::string& name, const std::string& message,
                                       const std::string& stackTrace) {
        (void)name;
        (void)message;
        (void)stackTrace;
    }

    // Whether the device has a top notch (asked by forms in portrait).
    virtual bool IsNotchScreen() const { return false; }

protected:
    bool m_IsDebugMode = false;
};

}  // namespace game
