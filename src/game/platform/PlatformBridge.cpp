/*
 * Picks the bridge implementation at run time and hands its ownership to the caller.
 */
#include "game/platform/PlatformBridge.h"

#include "engine/Log.h"
#include "game/platform/JniComponent.h"

namespace game {

std::unique_ptr<PlatformInterface> PlatformBridge::Create(const std::string& className,
                                                          const std::string& receiver) {
    // Auto is resolved in a local copy, so s_Kind keeps the requested setting.
    Kind kind = s_Kind;
    if (kind == Kind::Auto) {
#if defined(__ANDROID__)
        kind = Kind::Jni;
#else
        kind = Kind::Simulator;
#endif
    }
    if (kind == Kind::Jni) {
        if (JniComponent::GetJavaVM() != nullptr)
            return std::make_unique<JniComponent>(className, receiver);
        engine::Log::Error(
            "The JNI bridge was asked for but no Java VM is set; using the simulator");
    }
    // Reached for Simulator and also for Jni without a VM, so the result is never null.
    return std::make_unique<PlatformInterface>(receiver);
}

}  // namespace game
