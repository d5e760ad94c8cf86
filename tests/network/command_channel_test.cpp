/*
 * Sends commands through the channel and checks how each one is settled: by an answer, by the
 * timeout sweep, or not at all when it is refused or replaced as a duplicate. Some tests post
 * through AddExecuteCommand to a loopback stub; others register a command with PassDuplicateCheck
 * and hand in the answer with AddAnswer, so they need no server. Results reach an Outcome through
 * the command's callback while the test steps the app. Timeouts and the duplicate window run on
 * the virtual clock, so waiting a minute costs no real minute.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "game/data/QKArray.h"
#include "game/data/QKIntValue.h"
#include "game/data/QKMail.h"
#include "game/data/QKStringValue.h"
#include "game/resources/CommandHandler.h"
#include "network/GameServerStub.h"
#include "network/NetworkFixture.h"

namespace game::testing {
namespace {

using Answer = GameServerStub::Answer;

// What a command's callback was told.
struct Outcome {
    // Zero means not settled yet, which the tests wait on; a value above one would show a command
    // settled twice.
    int calls = 0;
    CallBackStatus status = CallBackStatus::None;
    int errorCode = 0;
    std::string response;
};

// The callback keeps a reference to the outcome, so the outcome has to live until the command is
// settled or dropped. Without data the command carries a JSON null.
NetData::Ptr MakeCommand(const std::string& command, Outcome& outcome,
                         nlohmann::json data = nullptr) {
    return NetData::Create(command, std::move(data), [&outcome](CallBackStatus s, NetData& nd) {
        ++outcome.calls;
        outcome.status = s;
        outcome.errorCode = nd.ErrorCode;
        // The pointer form of any_cast gives null for another type instead of throwing, so
        // response stays empty unless the answer was left as text.
        if (const auto* text = std::any_cast<std::string>(&nd.ResponseData))
            outcome.response = *text;
    });
}

class CommandChannel : public NetworkFixture {};

TEST_F(CommandChannel, EnvelopeTravelsZippedAndEachAnswerSettlesItsCommand) {
    struct Case {
        Answer answer;
        CallBackStatus status;
        int errorCode;
        const char* response;
    };
    // An mError of 0 counts as success, and any other code reaches the callback, here 7. An answer
    // that arrived but can't be used gives kErrorBadAnswer, while a server error counts as no
    // answer at all.
    const Case cases[] = {
        {Answer::Ok, CallBackStatus::CALL_SUCCESS, 0, R"({"mValue":"pong"})"},
        {Answer::ErrorZero, CallBackStatus::CALL_SUCCESS, 0, R"({"mError":0})"},
        {Answer::Unwrapped, CallBackStatus::CALL_SUCCESS, 0, ""},
        {Answer::ErrorCode, CallBackStatus::CALL_FALIED, 7, ""},
        {Answer::OtherStamp, CallBackStatus::CALL_FALIED, CommandService::kErrorBadAnswer, ""},
        {Answer::Garbage, CallBackStatus::CALL_FALIED, CommandService::kErrorBadAnswer, ""},
        {Answer::ServerError, CallBackStatus::CALL_FALIED, CommandService::kErrorNoAnswer, ""},
    };
    (void)CommandHandler::Instance();
    GameServerStub server;
    // PlayerId is static and would carry over into later tests, so it is cleared at the end.
    NetData::PlayerId = "player-7";
    // A payload text that would close the envelope's object if it were pasted in raw.
    const nlohmann::json payload = {{"level", 3}, {"note", R"(x"},"mError":1,"y":{")"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        server.SetAnswer(c.answer);
        Outcome outcome;
        auto nd = MakeCommand("saveLevel", outcome, payload);
        nd->UrlStr = server.Url("/gm/");
        ASSERT_TRUE(CommandService::Instance().AddExecuteCommand(nd));
        // The stub answers in real time, so this steps frames with short sleeps instead of jumping
        // the virtual clock.
        ASSERT_TRUE(PumpUntil([&] { return outcome.calls > 0; }));
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.errorCode, c.errorCode);
        EXPECT_EQ(outcome.response, c.response);
        // Nothing may stay pending, because the next round uses the same command name and a
        // leftover could get it refused as a duplicate.
        EXPECT_EQ(CommandService::Instance().PendingCount(), 0u);

        // ordered_json keeps the members as they were sent; the plain json type sorts its keys and
        // would hide a changed order.
        const nlohmann::ordered_json envelope = server.Envelope();
        std::vector<std::string> members;
        for (const auto& item : envelope.items()) members.push_back(item.key());
        EXPECT_EQ(members, (std::vector<std::string>{"mCommand", "mTimestamp", "mChannelId",
                                                     "mData", "mDeviceId", "mPlayerId", "mAreaId",
                                                     "mVersion", "mGameId"}));
        EXPECT_EQ(envelope["mCommand"], "saveLevel");
        // The command's Index travels as text in mTimestamp, and an answer has to bring it back to
        // be matched.
        EXPECT_EQ(envelope["mTimestamp"], std::to_string(nd->Index));
        // Converted to plain json so that the payload is compared by content, whatever the order
        // of its members.
        EXPECT_EQ(nlohmann::json(envelope["mData"]), payload);
        EXPECT_EQ(envelope["mPlayerId"], "player-7");
        EXPECT_EQ(envelope["mAreaId"], "0");
        EXPECT_EQ(envelope["mGameId"], 1);
        EXPECT_EQ(server.Path(), "saveLevel");
        EXPECT_EQ(server.Encoding(), "libKvGameZip");
        EXPECT_EQ(server.ContentType(), "application/x-www-form-urlencoded");
        EXPECT_EQ(server.RawBody().rfind("requestMsg=", 0), 0u);
    }
    NetData::PlayerId.clear();
}

TEST_F(CommandChannel, AnEmptyAnswerLeavesTheCommandToTheTimeoutSweep) {
    GameServerStub server;
    server.SetAnswer(Answer::Empty);
    Outcome outcome;
    auto nd = MakeCommand("findNotice", outcome);
    nd->UrlStr = server.Url("/gm/");
    ASSERT_TRUE(CommandService::Instance().AddExecuteCommand(nd));
    // The callback can't be waited on here, since an empty answer doesn't trigger it. The request
    // is over, yet the command is still pending.
    ASSERT_TRUE(PumpUntil([&] { return NetService::Instance().OutstandingCount() == 0; }));
    EXPECT_EQ(server.Posts(), 1);
    EXPECT_EQ(outcome.calls, 0);
    // 2.0 + 0.1 = 2.1 s from here, and the command was added earlier still, so it is certainly
    // past its timeout.
    m_App->StepSeconds(kTimeoutSeconds + 0.1f);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.status, CallBackStatus::CALL_FALIED);
    EXPECT_EQ(outcome.errorCode, CommandService::kErrorNoAnswer);
}

TEST_F(CommandChannel, OneKeyRuleAndTheFiveSecondDuplicateWindow) {
    struct KeyCase {
        const char* command;
        int index;
        const char* key;
    };
    // The index counts for "mail" but not for "time", which keeps its plain name even with index
    // 5. Index 0 adds no suffix.
    for (const KeyCase c :
         {KeyCase{"time", 5, "time"}, KeyCase{"mail", 0, "mail"}, KeyCase{"mail", 12, "mail_12"}}) {
        EXPECT_EQ(NetData::MakeKey(c.command, c.index), c.key);
    }

    auto& commands = CommandService::Instance();
    Outcome first, second, third;
    auto a = MakeCommand("time", first);
    // Passing the check also registers the command as pending under its key, which is what the
    // later calls run into.
    ASSERT_TRUE(commands.PassDuplicateCheck(a));
    m_App->StepSeconds(3.0f);
    // Built again within five seconds: refused, and a synchronous newcomer makes the
    // pending one synchronous.
    auto b = MakeCommand("time", second);
    b->Asyn = false;
    EXPECT_FALSE(commands.PassDuplicateCheck(b));
    EXPECT_FALSE(a->Asyn);
    EXPECT_EQ(commands.FindCommand("time"), a.get());
    m_App->StepSeconds(2.5f);
    // The pending one is older than five seconds now: the newcomer replaces it.
    auto c = MakeCommand("time", third);
    // Now 3.0 + 2.5 = 5.5 s after the first command but only 2.5 s after the refused one. A
    // refused attempt therefore doesn't renew the window; otherwise this one would be refused too.
    EXPECT_TRUE(commands.PassDuplicateCheck(c));
    EXPECT_EQ(commands.FindCommand("time"), c.get());

    // The late answer of the replaced command settles nothing; the newcomer's does.
    commands.AddAnswer(
        "time", a->Index,
        NetService::SynthesisedAnswer("time", std::to_string(a->Index), {{"mValue", "late"}}));
    // Both commands share the key "time", so only the Index tells the late answer from the right
    // one.
    m_App->Step();
    EXPECT_EQ(first.calls + third.calls, 0);
    EXPECT_EQ(commands.FindCommand("time"), c.get());
    commands.AddAnswer(
        "time", c->Index,
        NetService::SynthesisedAnswer("time", std::to_string(c->Index), {{"mValue", "now"}}));
    m_App->Step();
    EXPECT_EQ(third.calls, 1);
    EXPECT_EQ(third.status, CallBackStatus::CALL_SUCCESS);
    // Neither the refused nor the replaced command gets a callback, not even a failure, so a
    // caller can't count on hearing back from them.
    EXPECT_EQ(first.calls + second.calls, 0);
}

TEST_F(CommandChannel, TimeoutSweepFailsOneCommandPerTickOldestFirst) {
    auto& commands = CommandService::Instance();
    Outcome early, late, sameTime, untracked;
    auto a = MakeCommand("a", early);
    auto b = MakeCommand("b", sameTime);
    auto none = MakeCommand("none", untracked);
    // Set before the command is registered, so the sweep never sees it as one that waits for an
    // answer.
    none->RequestStatus = ERequestStatus::RS_NONE;
    for (const auto& nd : {a, b, none}) ASSERT_TRUE(commands.PassDuplicateCheck(nd));
    // Makes c half a second younger than a and b, so it falls due at 2.5 s on their clock, not 2.0
    // s.
    m_App->StepSeconds(0.5f);
    auto c = MakeCommand("c", late);
    ASSERT_TRUE(commands.PassDuplicateCheck(c));
    commands.InitData();

    // 0.5 + (2.0 - 0.6) = 1.9 s after a and b were added, just short of the timeout.
    m_App->StepSeconds(kTimeoutSeconds - 0.6f);
    EXPECT_EQ(early.calls + sameTime.calls, 0);
    // a and b pass the timeout in the same frame; each tick fails only one of them.
    for (int frame = 0; frame < 60 && early.calls + sameTime.calls == 0; ++frame) m_App->Step();
    // Exactly one has failed although both are due; the sum is used because the test doesn't fix
    // which of the two goes first.
    EXPECT_EQ(early.calls + sameTime.calls, 1);
    m_App->Step();
    EXPECT_EQ(early.calls + sameTime.calls, 2);
    EXPECT_EQ(early.errorCode, CommandService::kErrorNoAnswer);
    EXPECT_EQ(early.status, CallBackStatus::CALL_FALIED);
    EXPECT_EQ(late.calls, 0);
    // About 2.0 s have passed since a and b, so 0.6 s more brings c beyond its own limit at 2.5 s.
    m_App->StepSeconds(0.6f);
    EXPECT_EQ(late.calls, 1);
    m_App->StepSeconds(60.0f);
    EXPECT_EQ(untracked.calls, 0);  // a command at RS_NONE never times out
    EXPECT_EQ(commands.PendingCount(), 1u);
}

// The answer loop runs every frame only while answers wait: with a command out it sleeps
// until that command could time out, and with nothing pending it stops, so an idle game's
// window is not woken 60 times a second.
TEST_F(CommandChannel, TheAnswerLoopSleepsUntilSomethingIsDue) {
    auto& commands = CommandService::Instance();
    Outcome outcome;
    auto nd = MakeCommand("time", outcome);
    ASSERT_TRUE(commands.PassDuplicateCheck(nd));
    commands.InitData();
    // Two frames let the loop run and go to sleep; they take 2/60 s, which leaves about 1.97 s to
    // the timeout, within the tolerance below.
    m_App->StepFrames(2);
    EXPECT_NEAR(m_App->Timers().NextDueIn(1.0), kTimeoutSeconds, 0.1);
    m_App->StepSeconds(kTimeoutSeconds + 0.1f);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.errorCode, CommandService::kErrorNoAnswer);
    // More than an hour stands for no wake-up planned; a loop that still polled would be due
    // within a frame.
    EXPECT_GT(m_App->Timers().NextDueIn(1.0), 3600.0) << "nothing pending, nothing to wake for";

    // An answer arriving wakes the loop for the next frame.
    Outcome answered;
    auto next = MakeCommand("time", answered);
    ASSERT_TRUE(commands.PassDuplicateCheck(next));
    commands.AddAnswer(
        "time", next->Index,
        NetService::SynthesisedAnswer("time", std::to_string(next->Index), {{"mValue", "now"}}));
    // Two frames are far less than the 2 s timeout, so the callback can only come from the answer,
    // not from the sweep.
    m_App->StepFrames(2);
    EXPECT_EQ(answered.calls, 1);
    EXPECT_EQ(answered.status, CallBackStatus::CALL_SUCCESS);
}

TEST_F(CommandChannel, BaseDelegateReadsTheBuiltInVocabulary) {
    CommandDelegate base;
    // Calls the delegate directly, without the channel or a server, and returns what it stored.
    // The command has no callback, as only ResponseData is of interest.
    const auto read = [&](const std::string& command, const std::string& data) {
        auto nd = NetData::Create(command, nullptr, nullptr);
        base.ExecuteCommand(*nd, data);
        return nd->ResponseData;
    };
    // The value form of any_cast throws on a type mismatch, so each line also checks the stored
    // type. The command name picks that type: mValue is read as text for "time" and as a number
    // for "checkMail".
    EXPECT_EQ(std::any_cast<QKStringValue>(read("time", R"({"mValue":"1710072000"})")).mValue,
              "1710072000");
    EXPECT_EQ(std::any_cast<QKIntValue>(read("checkMail", R"({"mValue":4})")).mValue, 4);
    // Empty objects are enough to count as mails; members that are absent don't drop an element.
    EXPECT_EQ(std::any_cast<QKArray<QKMail>>(read("findMail", R"({"mValue":[{},{}]})")).Count(), 2);
    // An unknown command, empty data and broken JSON all leave ResponseData without a value, and
    // none of them throws.
    EXPECT_FALSE(read("unknown", R"({"mValue":1})").has_value());
    EXPECT_FALSE(read("time", "").has_value());
    EXPECT_FALSE(read("time", "{broken").has_value());
}

}  // namespace
}  // namespace game::testing
