/*
 * Puts log messages through one gate and one layout before they reach the engine's log. The plain
 * methods take finished text and end in Log, LogWarning or Error; the format variants check the
 * gate, build the text with GetMessage and hand it to a plain method. The gate is evaluated at
 * each call and not cached here.
 */
#include "game/app/QKDebug.h"

#include "engine/Log.h"
#include "game/app/GameEntryBase.h"
#include "game/app/QKString.h"
#include "game/data/QKConfigComponent.h"
#include "game/platform/PlatformComponentBase.h"

namespace game {

// Unless both components exist the answer is no, so gated messages logged before then are dropped.
// The flag is asked first; when it is set, the platform's mode is not consulted.
bool QKDebug::IsDeBug() {
    if (!GameEntryBase::HasQKConfig() || !GameEntryBase::HasPlatform()) return false;
    if (GameEntryBase::QKConfig().CustomBool("ShowAllLog")) return true;
    return GameEntryBase::Platform().IsDebugMode();
}

std::string QKDebug::OutLogMessage(std::string_view stackTrace) { return "\n" + std::string(stackTrace); }

// The message goes in as an argument, not as part of the format, so braces in it survive: "a{1}"
// without a stack trace gives "[QK] a{1} \n \n".
std::string QKDebug::Entry(std::string_view message, std::string_view stackTrace) {
    return QKString::Format("[QK] {0} \n {1}", std::string(message), OutLogMessage(stackTrace));
}

void QKDebug::Log(std::string_view message, std::string_view, std::string_view stackTrace) {
    if (IsDeBug()) engine::Log::Info(Entry(message, stackTrace));
}
void QKDebug::Info(std::string_view message, std::string_view colorStr, std::string_view stackTrace) {
    Log(message, colorStr, stackTrace);
}
void QKDebug::Log2(std::string_view message, std::string_view colorStr, std::string_view stackTrace) {
    Log(message, colorStr, stackTrace);
}
void QKDebug::LogWarning(std::string_view message, std::string_view stackTrace) {
    if (IsDeBug()) engine::Log::Warning(Entry(message, stackTrace));
}
void QKDebug::Error(std::string_view message, std::string_view stackTrace) {
    engine::Log::Error(Entry(message, stackTrace));
}
void QKDebug::LogError(std::string_view message, std::string_view stackTrace) { Log(message, {}, stackTrace); }
void QKDebug::LogGreen(std::string_view message, std::string_view stackTrace) { Log2(message, {}, stackTrace); }
void QKDebug::LogE(std::string_view message, std::string_view stackTrace) {
    if (IsDeBug()) Error(message, stackTrace);
}

// Stops at the first absent argument, so a gap hides what follows: with a0 and a2 given but not
// a1, just {0} is filled. Without a0 Format is skipped, and "{{" stays doubled.
std::string QKDebug::GetMessage(std::string_view format, const Arg& a0, const Arg& a1, const Arg& a2,
                                const Arg& a3) {
    if (!a0) return std::string(format);
    if (!a1) return QKString::Format(format, *a0);
    if (!a2) return QKString::Format(format, *a0, *a1);
    if (!a3) return QKString::Format(format, *a0, *a1, *a2);
    return QKString::Format(format, *a0, *a1, *a2, *a3);
}

// Log checks the gate too; checking it here first avoids formatting text that would be dropped.
void QKDebug::LogD(std::string_view format, Arg a0, Arg a1, Arg a2, Arg a3) {
    if (IsDeBug()) Log(GetMessage(format, a0, a1, a2, a3));
}
void QKDebug::LogI(std::string_view format, Arg a0, Arg a1, Arg a2, Arg a3) {
    if (IsDeBug()) Info(GetMessage(format, a0, a1, a2, a3));
}
void QKDebug::LogDG(std::string_view format, Arg a0, Arg a1, Arg a2, Arg a3) {
    if (IsDeBug()) LogGreen(GetMessage(format, a0, a1, a2, a3));
}
void QKDebug::LogDR(std::string_view format, Arg a0, Arg a1, Arg a2, Arg a3) {
    if (IsDeBug()) LogError(GetMessage(format, a0, a1, a2, a3));
}
void QKDebug::LogW(std::string_view format, Arg a0, Arg a1, Arg a2) {
    if (IsDeBug()) LogWarning(GetMessage(format, a0, a1, a2, std::nullopt));
}
void QKDebug::LogEST(std::string_view stackTrace, std::string_view format, Arg a0, Arg a1, Arg a2) {
    if (IsDeBug()) Error(GetMessage(format, a0, a1, a2, std::nullopt), stackTrace);
}

}  // namespace game
