/*
 * Keeps a clock made of a base time captured once plus the real-time seconds passed since then.
 * Readers call Elapsed(), which captures first when needed, and add the result to the device base
 * or, while the net flag is set, to the net base. Both bases count from the Unix epoch; the UTC+8
 * shift appears when they are added to an epoch that already reads 08:00. The new-day check
 * compares a stored text with this same clock.
 */
#include "game/util/QKTimeUtils.h"

#include <chrono>

#include "engine/App.h"
#include "engine/Time.h"
#include "engine/WallClock.h"
#include "game/data/QKDictionaryData.h"

namespace game {
namespace {

std::int64_t DeviceUtcMillis() { return engine::WallClock::NowMs(); }

// The engine's real-time counter while an app runs (virtual in tests), else the process's
// steady clock.
double ProcessRealtime() {
    if (engine::App* app = engine::App::Current()) return app->Time().UnscaledTime();
    using namespace std::chrono;
    // Set on the first call, so the counter starts near zero; the clock uses only differences
    // between its readings.
    static const auto start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}

constexpr const char* kDayTimeKey = "DayTime";

}  // namespace

void QKTimeUtils::SetSources(UtcMillisSource utcMillis, RealtimeSource realtimeSeconds) {
    s_UtcMillis = std::move(utcMillis);
    s_Realtime = std::move(realtimeSeconds);
    CheckNowTime();
}

void QKTimeUtils::ResetSources() { SetSources({}, {}); }

void QKTimeUtils::CheckNowTime() {
    // A new capture goes back to the device base, even if a net time was in use.
    s_IsNetTime = false;
    const std::int64_t millis = s_UtcMillis ? s_UtcMillis() : DeviceUtcMillis();
    s_StartTime = millis * DateTime::TicksPerMillisecond;
    s_CheckTimeSinceStart = s_Realtime ? s_Realtime() : ProcessRealtime();
    s_CaptureApp = engine::App::Current();
    s_Captured = true;
}

void QKTimeUtils::EnsureCaptured() {
    // A capture taken against another app's clock (or none) does not fit this one's
    // real-time counter.
    if (!s_Captured || (!s_Realtime && s_CaptureApp != engine::App::Current())) CheckNowTime();
}

double QKTimeUtils::Elapsed() {
    EnsureCaptured();
    const double now = s_Realtime ? s_Realtime() : ProcessRealtime();
    return now - s_CheckTimeSinceStart;
}

void QKTimeUtils::SetNetTime(std::int64_t ticksSinceUnixEpoch) {
    // Both bases must share one capture moment: move the device base up to now as well.
    const double elapsed = Elapsed();
    // After 5 s the device base grows by 50,000,000 ticks and the counter base below by 5, so
    // device time reads the same before and after.
    s_StartTime += static_cast<std::int64_t>(elapsed * 10'000'000.0);
    // The flag stays as it was; readers use this value only while SetIsNetTime(true) holds.
    s_NetTime = ticksSinceUnixEpoch;
    s_CheckTimeSinceStart += elapsed;
}

DateTime QKTimeUtils::CurrentNetTime() {
    const double elapsed = Elapsed();
    const std::int64_t base = s_IsNetTime ? s_NetTime : s_StartTime;
    return BeiJingEpoch().AddTicks(base + static_cast<std::int64_t>(elapsed * 10'000'000.0));
}

std::int64_t QKTimeUtils::CurrentTimeMillis() {
    const double elapsed = Elapsed();
    const std::int64_t base = s_IsNetTime ? s_NetTime : s_StartTime;
    // The base is in ticks, 10,000 to the millisecond. No 8 hours are added here, unlike in
    // CurrentNetTime().
    return base / DateTime::TicksPerMillisecond + static_cast<std::int64_t>(elapsed * 1000.0);
}

DateTime QKTimeUtils::GetDateTime(double seconds) { return BeiJingEpoch().AddSeconds(seconds); }

DateTime QKTimeUtils::GetDateTimeM(std::int64_t millis) { return BeiJingEpoch().AddMilliseconds(millis); }

DateTime QKTimeUtils::GetConvertIntDateTime(std::string_view text) {
    const auto parsed = DateTime::ParseExact(text);
    if (!parsed) return BeiJingEpoch();
    // Both sides are UTC+8 wall times, so the difference is plain elapsed time: "1970-01-02
    // 08:00:00" gives 86400. The integer division drops a " fff" tail.
    const std::int64_t wholeSeconds = (parsed->Ticks() - BeiJingEpoch().Ticks()) / DateTime::TicksPerSecond;
    return GetDateTime(static_cast<double>(wholeSeconds));
}

bool QKTimeUtils::IsSameDay(const DateTime& a, const DateTime& b) {
    return a.Year() == b.Year() && a.Month() == b.Month() && a.Day() == b.Day();
}

bool QKTimeUtils::IsNewDay(bool setDayTime) {
    const std::string stored = QKDictionaryData::Instance().GetValue(kDayTimeKey, "");
    const bool isNew = stored.empty() || !IsToday(GetConvertIntDateTime(stored));
    // Once today is stored, a second call on the same day returns false; without storing, the
    // answer stays true.
    if (isNew && setDayTime) SetDayTime();
    return isNew;
}

void QKTimeUtils::SetDayTime() {
    // Written without milliseconds, in the form GetConvertIntDateTime() reads back.
    QKDictionaryData::Instance().SetValue(kDayTimeKey, CurrentNetTime().ToString(false));
}

std::string QKTimeUtils::CurrentTime(bool showMillis) { return CurrentNetTime().ToString(showMillis); }

}  // namespace game
