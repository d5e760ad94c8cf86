/*
 * Tracks commands sent to the server until each is answered or times out. Sent commands sit in
 * mCommandList by key; answers queue in mCommands and are settled on the next timer tick, not on
 * arrival. A tick handles the queued answers, then fails at most one overdue command, then decides
 * whether the timer keeps repeating or sleeps until the next timeout. Success runs the delegate
 * and then the command's callback, while failure runs the callback and then the delegate's error
 * hook.
 */
#include "game/resources/CommandService.h"

#include "engine/App.h"
#include "engine/JsonRead.h"
#include "engine/TimerManager.h"
#include "framework/FrameworkCore.h"
#include "framework/WebRequestComponent.h"
#include "game/app/GameEntryBase.h"
#include "game/app/QKDebug.h"
#include "game/resources/CommandDelegate.h"
#include "game/resources/NetService.h"
#include "game/util/QKTimeUtils.h"

namespace game {

namespace {

// The text of a time stamp member, which servers send as a string or a number.
std::string StampText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    return value.dump();
}

}  // namespace

// A timer manager set in s_Timers takes precedence over the running app's. The result is null when
// there is neither, and then no timer is armed.
engine::TimerManager* CommandService::Timers() {
    if (s_Timers != nullptr) return s_Timers;
    engine::App* app = engine::App::Current();
    return app != nullptr ? &app->Timers() : nullptr;
}

void CommandService::InitData() {
    mTimer.Cancel();
    EnsureTimer();
}

void CommandService::EnsureTimer() {
    // mTicking tells the repeating loop from the single sleep timer. A sleeping timer is active
    // too, but it must be replaced or new work would wait for the next timeout.
    if (mTimer.IsActive() && mTicking) return;
    engine::TimerManager* timers = Timers();
    if (timers == nullptr) return;
    mTimer.Cancel();
    // Network answers do not wait for a paused game: the loop follows the real clock.
    mTimer = timers->Repeat(
        kTickSeconds, [this] { Tick(); }, engine::TimerManager::kForever,
        engine::TimerManager::Clock::Real);
    mTicking = true;
}

// Stops the repeating timer while there is nothing to do before a known moment. With no command
// that can time out it arms nothing, and the next EnsureTimer starts the loop again.
void CommandService::SleepUntilNextTimeout() {
    const std::int64_t timeout = TimeoutMillis();
    const std::int64_t now = QKTimeUtils::CurrentTimeMillis();
    bool any = false;
    std::int64_t next = 0;
    for (const auto& [key, nd] : mCommandList) {
        if (nd->RequestStatus == ERequestStatus::RS_NONE) continue;
        // A command times out once more than `timeout` has passed since it was sent.
        const std::int64_t due = nd->Time + timeout + 1;
        if (!any || due < next) next = due;
        any = true;
    }
    if (!any) {
        mTimer.Cancel();
        mTicking = false;
        return;
    }
    const double wait = static_cast<double>(next - now) / 1000.0;
    if (wait <= 2.0 * kTickSeconds) return;  // due about now: the loop goes on
    engine::TimerManager* timers = Timers();
    if (timers == nullptr) return;
    mTimer.Cancel();
    mTimer = timers->Once(
        wait,
        [this] {
            // The loop is started before the tick because the tick may decide to sleep again; in
            // the other order EnsureTimer would undo that sleep.
            EnsureTimer();
            Tick();
        },
        engine::TimerManager::Clock::Real);
    mTicking = false;
}

// Pending commands are forgotten without telling their callbacks.
void CommandService::DoDestroy() {
    mTimer.Cancel();
    mTicking = false;
    mCommands.clear();
    mCommandList.clear();
    mRemoveList.clear();
}

// True means the command was taken, not that it succeeded: a socket command is dropped and still
// gives true. The duplicate check comes after the plain refusals because it also enters the
// command into the pending list.
bool CommandService::AddExecuteCommand(const NetData::Ptr& nd) {
    if (!nd || nd->Queue) return false;
    if (nd->RequestStatus != ERequestStatus::RS_MYDATA) return false;
    if (!PassDuplicateCheck(nd)) return false;
    EnsureTimer();
    if (nd->RequestConnectType == ERequestConnectType::RCT_WSocket) {
        QKDebug::Log("No socket interface: the command '" + nd->Command + "' is dropped.");
        return true;
    }
    if (nd->RequestConnectType != ERequestConnectType::RCT_Http) return false;
    if (!NetService::Instance().HttpUrl(nd)) {
        // Nothing went out: the command fails on the next tick, like a failed request.
        AddAnswer(nd->Key(), nd->Index,
                  NetService::SynthesisedAnswer(nd->Command, std::to_string(nd->Index),
                                                {{"mError", kErrorNoAnswer}}));
    }
    return true;
}

// Registers the command under its key unless one with that key was sent less than kDuplicateMillis
// ago. Socket commands skip this, as they get no answer to match.
bool CommandService::PassDuplicateCheck(const NetData::Ptr& nd) {
    if (nd->RequestConnectType == ERequestConnectType::RCT_WSocket) return true;
    const std::string key = nd->Key();
    const auto it = mCommandList.find(key);
    if (it == mCommandList.end()) {
        mCommandList.emplace(key, nd);
        return true;
    }
    NetData& pending = *it->second;
    if (QKTimeUtils::CurrentTimeMillis() - pending.Time < kDuplicateMillis) {
        // The refused duplicate was not asynchronous, so the pending command takes over that
        // trait.
        if (!nd->Asyn) pending.Asyn = false;
        return false;
    }
    // The pending one is stale; an answer it may still get is dropped (see HandleAnswer).
    it->second = nd;
    return true;
}

void CommandService::AddExecuteCommand(const std::string& data) {
    if (data.empty()) return;
    // Raw text comes without a key, so HandleAnswer has to find the command from the message
    // itself.
    mCommands.push_back({std::string(), 0, false, data});
    EnsureTimer();
}

// Keeps the key and index of the command that was sent, so even an unreadable answer can be
// matched to it.
void CommandService::AddAnswer(std::string key, int index, std::string text) {
    mCommands.push_back({std::move(key), index, true, std::move(text)});
    EnsureTimer();
}

// The pointer is borrowed from the pending list and must not be kept beyond the command's
// settling.
NetData* CommandService::FindCommand(const std::string& key) const {
    const auto it = mCommandList.find(key);
    return it == mCommandList.end() ? nullptr : it->second.get();
}

void CommandService::Tick() {
    if (!mCommands.empty()) {
        // Callbacks may send commands and answers arrive meanwhile: those wait for the next
        // tick, so the list being walked never changes under the loop.
        mRemoveList.swap(mCommands);
        for (const WaitingAnswer& answer : mRemoveList) HandleAnswer(answer);
        mRemoveList.clear();
    }
    // Runs after the answers, so a command whose answer is already waiting is settled by it and
    // not failed as late.
    SweepTimeouts();
    // Callbacks may have queued new answers during this tick; then the loop must go on.
    if (mCommands.empty()) SleepUntilNextTimeout();
}

// Finds the pending command an answer belongs to, checks that the answer really names it, and
// settles it as a success or a failure. An answer without a pending command is ignored, which
// covers those that come after a timeout.
void CommandService::HandleAnswer(const WaitingAnswer& answer) {
    nlohmann::json root;
    std::string parseError;
    if (!engine::JsonRead::Parse(answer.text, root, parseError)) root = nullptr;
    const nlohmann::json* msg = nullptr;
    if (root.is_object()) {
        const auto it = root.find("responseMsg");
        if (it != root.end()) msg = &*it;
    }
    std::string key = answer.key;
    if (!answer.carried) {
        if (msg == nullptr || !msg->is_object() || !msg->contains("mCommand") ||
            !(*msg)["mCommand"].is_string()) {
            QKDebug::LogWarning("An answer that names no command is dropped.");
            return;
        }
        // The server echoes the command's index as "mTimestamp"; without it the index counts as 0.
        const int index =
            msg->contains("mTimestamp") ? std::atoi(StampText((*msg)["mTimestamp"]).c_str()) : 0;
        key = NetData::MakeKey((*msg)["mCommand"].get<std::string>(), index);
    }
    const auto found = mCommandList.find(key);
    if (found == mCommandList.end()) return;
    const NetData::Ptr nd = found->second;
    // The answer of a command that a newer one with its key replaced.
    if (answer.carried && nd->Index != answer.index) return;

    int error = 0;
    const nlohmann::json* data = nullptr;
    if (msg == nullptr) {
        QKDebug::LogWarning("The answer to '" + nd->Command + "' is not readable.");
        error = kErrorBadAnswer;
    } else if (msg->is_object()) {
        const auto command = msg->find("mCommand");
        const auto stamp = msg->find("mTimestamp");
        // Both members are optional, but one that is present must match the command. The stamp is
        // compared as text, so 7 and "7" are equal.
        if ((command != msg->end() && *command != nd->Command) ||
            (stamp != msg->end() && StampText(*stamp) != std::to_string(nd->Index))) {
            QKDebug::LogWarning("The answer to '" + nd->Command + "' names another command.");
            error = kErrorBadAnswer;
        }
        const auto it = msg->find("mData");
        if (it != msg->end()) {
            data = &*it;
            const auto code = data->is_object() ? data->find("mError") : data->end();
            // A server error code is read only if the names matched, so it cannot overwrite the
            // mismatch error. A code of 0 counts as success.
            if (error == 0 && data->is_object() && code != data->end() && !code->is_null()) {
                std::string why;
                if (!engine::JsonRead::Number(*code, error, why)) {
                    QKDebug::LogWarning("The answer to '" + nd->Command +
                                        "' has a bad mError: " + why);
                    error = kErrorBadAnswer;
                }
            }
        }
    } else {
        // A list of answers is not one this channel settles; the command times out.
        return;
    }
    nd->ErrorCode = 0;
    if (error != 0) {
        FailCommand(nd, error);
        return;
    }
    // Removed before the delegate and the callback run, so that either may send the same command
    // again without it being refused as a duplicate. The copy in `nd` keeps the command alive.
    mCommandList.erase(found);
    if (CommandDelegate::Delegate != nullptr) {
        // The delegate goes first so that the callback finds ResponseData filled. An answer
        // without "mData" is passed on as empty text.
        CommandDelegate::Delegate->ExecuteCommand(*nd, data != nullptr ? data->dump() : "");
    } else {
        QKDebug::LogWarning("CommandDelegate.Delegate is null");
    }
    nd->Notify(CallBackStatus::CALL_SUCCESS);
}

// Fails just the oldest overdue command per tick. With a timeout of 10 seconds and commands aged
// 12 and 15 seconds, the older goes now and the other on the next tick, since the loop does not
// sleep while one is overdue.
void CommandService::SweepTimeouts() {
    if (mCommandList.empty()) return;
    const std::int64_t now = QKTimeUtils::CurrentTimeMillis();
    const std::int64_t timeout = TimeoutMillis();
    const NetData::Ptr* oldest = nullptr;
    for (const auto& [key, nd] : mCommandList) {
        if (nd->RequestStatus == ERequestStatus::RS_NONE || now - nd->Time <= timeout) continue;
        if (oldest == nullptr || nd->Time < (*oldest)->Time) oldest = &nd;
    }
    if (oldest == nullptr) return;
    // A copy is needed because `oldest` points into the list entry that FailCommand erases.
    const NetData::Ptr nd = *oldest;
    FailCommand(nd, kErrorNoAnswer);
}

void CommandService::FailCommand(const NetData::Ptr& nd, int errorCode) {
    const auto it = mCommandList.find(nd->Key());
    // Erases the entry only if it holds this very command; a newer one with the same key stays
    // pending.
    if (it != mCommandList.end() && it->second == nd) mCommandList.erase(it);
    nd->ErrorCode = errorCode;
    nd->Notify(CallBackStatus::CALL_FALIED);
    if (CommandDelegate::Delegate != nullptr) CommandDelegate::Delegate->ErrorCommand(*nd);
}

// Uses the web request component's timeout, in seconds, when there is one, so 1.5 becomes 1500. It
// is read anew on each call, so a changed setting also applies to commands already sent.
std::int64_t CommandService::TimeoutMillis() {
    double seconds = kDefaultTimeoutSeconds;
    if (GameEntryBase::HasCore()) {
        if (auto* web = GameEntryBase::Core().GetComponent<framework::WebRequestComponent>())
            seconds = web->Timeout();
    }
    return static_cast<std::int64_t>(seconds * 1000.0);
}

}  // namespace game
