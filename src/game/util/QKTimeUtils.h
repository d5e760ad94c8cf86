#pragma once
// The game clock: the device's UTC time captured once, shifted to a fixed UTC+8 wall time
// and advanced by the process's monotonic real-time counter. A calendar day therefore
// begins at midnight UTC+8 (16:00 UTC) in every time zone, and changing the device clock
// while the game runs has no effect until the next start.
//
// Both sources can be replaced (tests set the date and step the real-time counter; the
// game wires the counter to the engine's real-time clock, which tests drive virtually).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "game/util/DateTime.h"

namespace game {

class QKTimeUtils {
public:
    using UtcMillisSource = std::function<std::int64_t()>;
    using RealtimeSource = std::function<double()>;

    // Replaces the sources and captures again (a new start, as far as the clock knows).
    static void SetSources(UtcMillisSource utcMillis, RealtimeSource realtimeSeconds);
    // Back to the engine's wall clock and real-time counter, and capture again.
    static void ResetSources();

    // Capture: the device's UTC time and the real-time counter now.
    static void CheckNowTime();

    static DateTime CurrentNetTime();
    // Milliseconds since the Unix epoch (UTC) of the captured time plus the elapsed time.
    static std::int64_t CurrentTimeMillis();
    static DateTime GetDateTime(double seconds);
    static DateTime GetDateTimeM(std::int64_t millis);
    static DateTime MillisToDateTime(std::int64_t millis) { return GetDateTimeM(millis); }
    // The stored "yyyy-MM-dd HH:mm:ss" text as a clock value; empty or unparsable text gives
    // the epoch 1970-01-01 08:00:00, which is never today.
    static DateTime GetConvertIntDateTime(std::string_view text);
    static bool IsSameDay(const DateTime& a, const DateTime& b);
    static bool IsToday(const DateTime& t) { return IsSameDay(t, CurrentNetTime()); }
    // True when the stored "DayTime" is empty or not today; records today when asked.
    static bool IsNewDay(bool setDayTime);
    static void SetDayTime();
    static std::string CurrentTime(bool showMillis);

    static bool IsNetTime() { return s_IsNetTime; }
    static void SetIsNetTime(bool value) { s_IsNetTime = value; }
    // A server time in ticks since the Unix epoch, captured with the real-time counter now.
    static void SetNetTime(std::int64_t ticksSinceUnixEpoch);

    // 1970-01-01 08:00:00: every clock value is this epoch plus an offset.
    static DateTime BeiJingEpoch() { return DateTime(1970, 1, 1, 8, 0, 0); }

private:
    static void EnsureCaptured();
    static double Elapsed();

    static inline UtcMillisSource s_UtcMillis;
    static inline RealtimeSource s_Realtime;
    static inline bool s_Captured = false;
    static inline std::int64_t s_StartTime = 0;  // ticks since the Unix epoch
    static inline std::int64_t s_NetTime = 0;
    static inline double s_CheckTimeSinceStart = 0.0;
    static inline bool s_IsNetTime = false;
    static inline const void* s_CaptureApp = nullptr;
};

}  // namespace game
