/*
 * Each override turns its arguments into strings and passes them to one private recorder, which
 * appends them to a single list in call order. Calls without a result end there. The ad check then
 * returns the ready flag, and the two string queries look up their name in one shared map of
 * answers, so a test sets both before it runs the code under test and reads the list afterwards.
 * The list is never emptied here, so a test that counts calls per case has to clear it between
 * cases.
 */
#pragma once
// A native bridge for tests: records every call it receives (name and arguments) and
// answers the readiness and query calls with values the test sets.

#include <map>
#include <string>
#include <vector>

#include "game/platform/AdParam.h"
#include "game/platform/PlatformInterface.h"

namespace game::testing {

class RecordingBridge : public PlatformInterface {
public:
    struct Call {
        std::string name;
        std::vector<std::string> args;
    };

    RecordingBridge() : PlatformInterface("QKPlatform") {}

    std::vector<Call> calls;
    bool ready = true;
    // Both string queries read this map, so one name cannot have a different answer in each of
    // them.
    std::map<std::string, std::string> answers;  // query name -> answer

    // Calls named `name`.
    std::vector<Call> Named(const std::string& name) const {
        // Works on copies, so a result stays valid when the bridge records further calls or the
        // list is cleared.
        std::vector<Call> out;
        for (const auto& c : calls) {
            if (c.name == name) out.push_back(c);
        }
        return out;
    }
    std::size_t Count(const std::string& name) const { return Named(name).size(); }

    // The comma operator records the call first and then yields the value, which keeps the
    // override to one statement.
    bool IsDebug() override { return Record("IsDebug", {}), false; }
    void InitSdk(int type) override { Record("InitSdk", {std::to_string(type)}); }
    void Login(int type) override { Record("Login", {std::to_string(type)}); }
    void Vibrate(int time) override { Record("Vibrate", {std::to_string(time)}); }
    bool CheckConfigAd(const AdParam& p) override {
        return Record("CheckConfigAd", {p.ToJson()}), ready;
    }
    void ShowConfigAd(const AdParam& p) override { Record("ShowConfigAd", {p.ToJson()}); }
    void CloseConfigAd(const AdParam& p) override { Record("CloseConfigAd", {p.ToJson()}); }
    // The last two numbers are left unnamed and are not recorded, so a test cannot check them
    // through this bridge.
    void ShowAd(AdsType type, const std::string& placeId, int, int) override {
        Record("ShowAd", {std::to_string(static_cast<int>(type)), placeId});
    }
    void ToPay(int payId, int payType) override {
        Record("ToPay", {std::to_string(payId), std::to_string(payType)});
    }
    void OnEventCount(const std::string& name, const std::string& json) override {
        Record("OnEventCount", {name, json});
    }
    void OnProcessAction(const std::string& status, const std::string& p1, const std::string& p2,
                         const std::string& p3, float score) override {
        // std::to_string prints a float with six decimals, so a score of 1.5 is recorded as
        // "1.500000".
        Record("OnProcessAction", {status, p1, p2, p3, std::to_string(score)});
    }
    void CustomMethod(const std::string& name, const std::string& param) override {
        Record("CustomMethod", {name, param});
    }
    std::string CustomMethodByString(const std::string& name, const std::string& param) override {
        Record("CustomMethodByString", {name, param});
        // A name without an answer yields an empty string, and operator[] also adds that empty
        // entry to the map.
        return answers[name];
    }
    std::string CustomProjectMethodByString(const std::string& name,
                                            const std::string& param) override {
        Record("CustomProjectMethodByString", {name, param});
        return answers[name];
    }
    void RecordCustomException(const std::string& name, const std::string& reason,
                               const std::string& stack) override {
        Record("RecordCustomException", {name, reason, stack});
    }

private:
    void Record(std::string name, std::vector<std::string> args) {
        calls.push_back({std::move(name), std::move(args)});
    }
};

}  // namespace game::testing
