#pragma once
// Tracks the commands of the game-server channel from sending to answer. A command is sent
// when allowed (not queued, not refused as a duplicate); its answer waits in mCommands
// until the answer loop, which runs every 1/60 s on the real clock while answers wait,
// settles the pending command it belongs to and tells its callback. A command that gets no
// answer within the web-request timeout fails with -404; at most one times out per tick.
// With no answer waiting the loop sleeps until the next timeout is due, and with nothing
// pending it stops, so an idle game is not woken 60 times a second.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/TimerHandle.h"
#include "game/app/QKInstance.h"
#include "game/resources/NetData.h"

namespace engine {
class TimerManager;
}

namespace game {

class CommandService : public QKInstance<CommandService> {
public:
    static constexpr double kTickSeconds = 0.016666668;
    // A command with the key of a pending one is refused while the pending one is younger.
    static constexpr std::int64_t kDuplicateMillis = 5001;
    // No answer: a failed request, or none within the web-request timeout.
    static constexpr int kErrorNoAnswer = -404;
    // An answer that cannot be read or that names another command.
    static constexpr int kErrorBadAnswer = -400;
    // The web-request timeout used when no web-request manager is running.
    static constexpr double kDefaultTimeoutSeconds = 30.0;

    // One answer waiting for the loop. `carried`: it came back on the request of the
    // command `key`/`index`, so it settles that command and no other.
    struct WaitingAnswer {
        std::string key;
        int index = 0;
        bool carried = false;
        std::string text;
    };

    // Arms the answer loop's timer (again).
    void InitData() override;
    // Drops every pending command and waiting answer, without callbacks.
    void DoDestroy() override;
    void InitDataNow() { InitData(); }

    // Sends a command unless it is queued, already sent, or a duplicate of a pending one
    // (see PassDuplicateCheck). True when it went out (a socket command counts: it is
    // accepted and dropped, as no socket interface is built in).
    bool AddExecuteCommand(const NetData::Ptr& nd);
    bool AddCommand(const NetData::Ptr& nd) { return AddExecuteCommand(nd); }
    // An answer text from outside the HTTP path; it settles the command its body names.
    void AddExecuteCommand(const std::string& data);
    // The answer carried by the request of command `key`/`index`.
    void AddAnswer(std::string key, int index, std::string text);

    // One tick of the answer loop: settles the waiting answers, then times out at most one
    // pending command.
    void Tick();

    // Tracks a command under its key. False when a pending command of that key was sent
    // less than kDuplicateMillis ago (a synchronous newcomer also makes the pending one
    // synchronous); an older pending one is forgotten. Socket commands always pass.
    bool PassDuplicateCheck(const NetData::Ptr& nd);
    // The pending command of `key`, or null.
    NetData* FindCommand(const std::string& key) const;
    std::size_t PendingCount() const { return mCommandList.size(); }
    std::size_t WaitingCount() const { return mCommands.size(); }

    // The timers the loop runs on: the attached manager, else the running app's.
    static engine::TimerManager* Timers();
    static void SetTimers(engine::TimerManager* timers) { s_Timers = timers; }

    std::vector<WaitingAnswer> mCommands;
    std::map<std::string, NetData::Ptr> mCommandList;
    std::vector<WaitingAnswer> mRemoveList;  // the answers of the tick being handled

private:
    friend class QKInstance<CommandService>;
    CommandService() = default;

    // Runs the answer loop every 1/60 s from the next frame on.
    void EnsureTimer();
    // After a tick with no answer waiting: sleeps until the next command can time out, or
    // stops when none can.
    void SleepUntilNextTimeout();
    void HandleAnswer(const WaitingAnswer& answer);
    void SweepTimeouts();
    // Forgets the command, then tells its callback and the delegate of the failure.
    void FailCommand(const NetData::Ptr& nd, int errorCode);
    static std::int64_t TimeoutMillis();

    engine::TimerHandle mTimer;
    bool mTicking = false;  // mTimer is the 1/60 s loop, not the wake-up for a timeout
    static inline engine::TimerManager* s_Timers = nullptr;
};

}  // namespace game
