#pragma once
// Named stopwatch marks on the scaled game clock, used to time a stage from its start to
// its result.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace game {

class TimeStampManager {
public:
    // The game clock in seconds; the game wires it to the engine's scaled clock.
    static void SetClock(std::function<double()> gameSeconds) { s_Clock = std::move(gameSeconds); }
    static double stampTime() { return s_Clock ? s_Clock() : 0.0; }

    static void AddTimeStamp(std::string_view name) { s_Stamps[std::string(name)] = stampTime(); }
    static bool RemoveStamp(std::string_view name) { return s_Stamps.erase(std::string(name)) > 0; }
    static void ClearStampDic() { s_Stamps.clear(); }
    // Whole seconds since the stamp (truncated); 2147483647 and false when there is none.
    static bool TryGetIntervalTime(std::string_view name, int& seconds, bool autoRemove);

private:
    static inline std::function<double()> s_Clock;
    static inline std::unordered_map<std::string, double> s_Stamps;
};

}  // namespace game
