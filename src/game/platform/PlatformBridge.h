#pragma once
// Chooses the native bridge the platform component talks to: on Android the JNI bridge to
// the native service's Java classes, on a desktop the simulator. A run (a test, a desktop
// build with an embedded JVM) can ask for either at run time.

#include <memory>
#include <string>

#include "game/platform/DesktopAds.h"

namespace game {

class PlatformInterface;

class PlatformBridge {
public:
    enum class Kind { Auto, Simulator, Jni };

    static void SetKind(Kind kind) { s_Kind = kind; }
    static Kind GetKind() { return s_Kind; }
    // What the desktop simulator does with ads (the game's `--ads`); Android ignores it.
    static void SetDesktopAds(DesktopAds ads) { s_DesktopAds = ads; }
    static DesktopAds GetDesktopAds() { return s_DesktopAds; }

    // The bridge for project service class `className`, answering to `receiver`. JNI
    // without a Java VM logs an error and falls back to the simulator.
    static std::unique_ptr<PlatformInterface> Create(const std::string& className,
                                                     const std::string& receiver);

private:
    static inline Kind s_Kind = Kind::Auto;
    static inline DesktopAds s_DesktopAds = DesktopAds::None;
};

}  // namespace game
