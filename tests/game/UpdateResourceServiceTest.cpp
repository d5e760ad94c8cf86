// The resource update queue: one group at a time in priority then arrival order, joined
// duplicates, cancelled callbacks, per-file progress and failures the resource manager
// retries or gives up on. The resource manager is a fake that records which group updates
// are running and completes them when a test says so; file events go through the real
// event system.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "GameFrameFixture.h"
#include "engine/Log.h"
#include "framework/ResourceUpdateChangedEventArgs.h"
#include "framework/ResourceUpdateFailureEventArgs.h"
#include "framework/ResourceUpdateStartEventArgs.h"
#include "framework/ResourceUpdateSuccessEventArgs.h"
#include "game/resources/NetworkExtension.h"
#include "game/resources/UpdateResourceService.h"

namespace game {
namespace {

using Call = std::tuple<CallBackStatus, std::int64_t, std::int64_t, std::string>;

// Wraps the service singleton with a hand-driven updater. A request reaches the fake, which notes
// the group and parks its completion; the test then sends file events with Start, Changed,
// Succeeded and Failed, and ends the group with Complete.
class UpdateResourceServiceTest : public testing::GameFrameFixture {
protected:
    void SetUp() override {
        GameFrameFixture::SetUp();
        // The service is a singleton, so requests left by an earlier test are dropped before the
        // fake is installed.
        Service().DoDestroy();
        // Nothing finishes by itself: the completion function is stored, so a group stays running
        // until the test calls Complete for it.
        Service().SetGroupUpdater([this](const std::string& group, auto complete) {
            started.push_back(group);
            running.emplace_back(group, std::move(complete));
        });
    }
    void TearDown() override {
        Service().DoDestroy();
        // The updater captures this fixture, and one test's reach check captures a local variable.
        // Both are replaced by empty functions so that the singleton does not carry them into the
        // next test.
        Service().SetGroupUpdater({});
        Service().SetReachCheck({});
        GameFrameFixture::TearDown();
    }

    static UpdateResourceService& Service() { return UpdateResourceService::Instance(); }

    // A callback that writes what it hears into `log` under `key`.
    ResDownloadCallBack Recorder(std::vector<Call>& log, const void* key = nullptr) {
        // The log is held by reference and must outlive the request. The key is the caller's
        // identity: the service uses it to merge repeated requests and to find the callback to
        // cancel.
        return ResDownloadCallBack{[&log](CallBackStatus s, std::int64_t a, std::int64_t b,
                                          const std::string& n) { log.emplace_back(s, a, b, n); },
                                   key};
    }

    // Completes the oldest running update of `group` as the resource manager would.
    void Complete(const std::string& group, bool result) {
        // New updates are appended, so the first match is the oldest. This matters when the same
        // group is running twice, once for an abandoned attempt and once for a new one.
        for (auto it = running.begin(); it != running.end(); ++it) {
            if (it->first != group) continue;
            // The completion is moved out and its entry erased before the call, because finishing
            // a group can start the next one, which appends to this vector and would invalidate
            // the iterator.
            auto done = std::move(it->second);
            running.erase(it);
            done(group, result);
            return;
        }
        // Reaching this point means the test expected a group to be running that was not, so it
        // fails instead of quietly doing nothing.
        FAIL() << "no running update of " << group;
    }

    void Fire(framework::GameEventArgs* e) {
        // Pumping right after firing lets the handlers run before the helper returns, so a test
        // can assert on the effect in its next line.
        GameEntry::Event().Fire(nullptr, e);
        Pump();
    }
    void Start(const std::string& file, const std::string& group, std::int64_t length) {
        Fire(framework::ResourceUpdateStartEventArgs::Create(file, group, "file:///x", 0, length,
                                                             0));
    }
    void Changed(const std::string& file, const std::string& group, std::int64_t done,
                 std::int64_t length) {
        Fire(framework::ResourceUpdateChangedEventArgs::Create(file, group, "file:///x", done,
                                                               length));
    }
    void Succeeded(const std::string& file, const std::string& group, std::int64_t length) {
        Fire(framework::ResourceUpdateSuccessEventArgs::Create(file, group, "file:///x", length,
                                                               length));
    }
    // A retry number below the total, such as 1 of 3, leaves the request queued. When they are
    // equal, as in 3 of 3, the service gives the group up.
    void Failed(const std::string& file, const std::string& group, int retry, int total) {
        Fire(framework::ResourceUpdateFailureEventArgs::Create(file, group, "file:///x", retry,
                                                               total, "timed out"));
    }

    // Grows with every start and keeps finished groups, so it records the order of starts, while
    // the vector below holds only updates not yet completed.
    std::vector<std::string> started;
    std::vector<std::pair<std::string, std::function<void(const std::string&, bool)>>> running;
};

TEST_F(UpdateResourceServiceTest, RunsOneGroupAtATimeByPriorityThenArrival) {
    std::vector<Call> log;
    // Starts at once because the queue is idle. The later requests of priority 1 do not interrupt
    // it; they only go ahead of "P0", which arrived before them.
    Service().UpdateResources("A", Recorder(log), 0);
    Service().UpdateResources("P0", Recorder(log), 0);
    Service().UpdateResources("P1a", Recorder(log), 1);
    Service().UpdateResources("P1b", Recorder(log), 1);
    EXPECT_EQ(started, (std::vector<std::string>{"A"}));
    // Four requests are queued, but only the running one is counted.
    EXPECT_EQ(Service().DownLoadCount(), 1);

    Complete("A", true);
    // The next group starts inside the completion call, without a further pump.
    EXPECT_EQ(started, (std::vector<std::string>{"A", "P1a"}));
    Complete("P1a", true);
    Complete("P1b", true);
    Complete("P0", true);
    EXPECT_EQ(started, (std::vector<std::string>{"A", "P1a", "P1b", "P0"}));
    EXPECT_TRUE(Service().Queue().empty());
    EXPECT_EQ(Service().DownLoadCount(), 0);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(std::get<0>(log[0]), CallBackStatus::CALL_SUCCESS);
    EXPECT_EQ(std::get<3>(log[3]), "P0");
}

TEST_F(UpdateResourceServiceTest, DuplicateRequestJoinsQueuedOneAndRaisesItsPriority) {
    std::vector<Call> prefetch, form, other;
    // Occupies the single slot, so that the requests below stay queued and can be joined and
    // reordered.
    Service().UpdateResources("Running", Recorder(other), 0);
    Service().UpdateResources("Early", Recorder(other), 0);
    Service().UpdateResources("Pic", Recorder(prefetch), 0);
    // The download form asks for the picture the prefetch already queued.
    Service().UpdateResources("Pic", Recorder(prefetch, this), 1, Recorder(form));
    // Running, Early and Pic: the running request still counts as queued, and the second "Pic"
    // added no entry.
    EXPECT_EQ(Service().Queue().size(), 3u);
    EXPECT_EQ(Service().FindRequest("Pic")->Priority, 1);

    Complete("Running", true);
    // Without the raised priority "Early" would start here, since it arrived before "Pic" at the
    // same priority 0.
    EXPECT_EQ(started.back(), "Pic");
    Complete("Pic", true);
    // Both requests log to this vector but under different keys, null and this, so both callbacks
    // are kept and each hears the success.
    ASSERT_EQ(prefetch.size(), 2u);
    ASSERT_EQ(form.size(), 1u);
    // The byte counts are 0 because no file event was sent for this group.
    EXPECT_EQ(form[0], Call(CallBackStatus::CALL_SUCCESS, 0, 0, "Pic"));

    // The same caller asking twice is told once.
    std::vector<Call> twice;
    // Both requests carry the same key, so the second adds no further callback to the queued
    // request.
    Service().UpdateResources("Again", Recorder(twice, &twice), 0);
    Service().UpdateResources("Again", Recorder(twice, &twice), 0);
    Complete("Early", true);
    Complete("Again", true);
    EXPECT_EQ(twice.size(), 1u);
}

TEST_F(UpdateResourceServiceTest, CancelDetachesOnlyTheCallersCallback) {
    std::vector<Call> player, form;
    // Only the address is used, as an identity; the value 0 plays no part.
    const int formKey = 0;
    Service().UpdateResources("Pic", Recorder(player), 1, Recorder(form, &formKey));
    Start("Pic.atlas", "Pic", 100);
    Service().CancelCallBack("Pic", &formKey);
    // The player's callback was registered with a null key, yet cancelling with null does not
    // remove it: null means no identity, not a match. The unknown group on the next line is
    // ignored as well.
    Service().CancelCallBack("Pic", nullptr);
    Service().CancelCallBack("Unknown", &formKey);
    Changed("Pic.atlas", "Pic", 50, 100);
    Complete("Pic", true);
    EXPECT_EQ(form.size(), 1u);  // only the start
    // Start, update and success: the player hears everything although the form has left the same
    // request.
    ASSERT_EQ(player.size(), 3u);
    EXPECT_EQ(std::get<0>(player.back()), CallBackStatus::CALL_SUCCESS);
}

TEST_F(UpdateResourceServiceTest, ReportsEachFileAgainstItsOwnLengthThenTheGroup) {
    std::vector<Call> log;
    Service().UpdateResources("G", Recorder(log), 1);
    Start("G.atlas", "G", 200);
    Start("G.png", "G", 4000);  // both files in flight at once
    Changed("G.atlas", "G", 200, 200);
    // A finished file produces no report of its own; the expected list goes straight from this
    // file's last update to the next file's first one.
    Succeeded("G.atlas", "G", 200);
    Changed("G.png", "G", 1000, 4000);
    Changed("G.png", "G", 4000, 4000);
    Succeeded("G.png", "G", 4000);
    Complete("G", true);
    // Progress is not summed over the group. The final success carries 4000 of 4000, the numbers
    // of the last file, and not 4200 for both, and it names the group instead of a file.
    const std::vector<Call> expected{
        {CallBackStatus::CALL_START, 0, 200, "G.atlas"},
        {CallBackStatus::CALL_START, 0, 4000, "G.png"},
        {CallBackStatus::CALL_UPDATE, 200, 200, "G.atlas"},
        {CallBackStatus::CALL_UPDATE, 1000, 4000, "G.png"},
        {CallBackStatus::CALL_UPDATE, 4000, 4000, "G.png"},
        {CallBackStatus::CALL_SUCCESS, 4000, 4000, "G"},
    };
    EXPECT_EQ(log, expected);
    // The per-file records are gone once the group has ended.
    EXPECT_EQ(Service().UpdateDataCount(), 0u);
}

TEST_F(UpdateResourceServiceTest, RetriedFailureKeepsTheRequestAndTheFinalOneReportsOnce) {
    std::vector<Call> log, next;
    Service().UpdateResources("G", Recorder(log), 1);
    // Waits behind "G" to show that retries keep the slot and that only the final failure releases
    // it.
    Service().UpdateResources("Next", Recorder(next), 0);
    Start("G.png", "G", 4000);
    Failed("G.png", "G", 1, 3);
    Failed("G.png", "G", 2, 3);
    // After failures 1 and 2 of 3 the request still holds its place and the slot, and the group is
    // not started a second time.
    EXPECT_TRUE(Service().IsQueued("G"));
    EXPECT_EQ(Service().DownLoadCount(), 1);
    EXPECT_EQ(started, (std::vector<std::string>{"G"}));

    Start("G.png", "G", 4000);  // the retry starts the same file again: one record follows it
    EXPECT_EQ(Service().UpdateDataCount(), 1u);
    Changed("G.png", "G", 10, 4000);
    // The third of three failures removes "G" and starts "Next" at once, although the fake has not
    // yet completed the old update of "G".
    Failed("G.png", "G", 3, 3);
    EXPECT_FALSE(Service().IsQueued("G"));
    EXPECT_EQ(Service().DownLoadCount(), 1);  // "Next" runs now
    EXPECT_EQ(started.back(), "Next");

    Complete("G", false);  // the attempt that gave up ends later: nothing more to report
    std::vector<CallBackStatus> statuses;
    for (const Call& c : log) statuses.push_back(std::get<0>(c));
    // Every failed try is reported, the two retried ones included. The late completion adds no
    // seventh entry.
    EXPECT_EQ(statuses, (std::vector<CallBackStatus>{
                            CallBackStatus::CALL_START, CallBackStatus::CALL_FALIED,
                            CallBackStatus::CALL_FALIED, CallBackStatus::CALL_START,
                            CallBackStatus::CALL_UPDATE, CallBackStatus::CALL_FALIED}));
    // The final failure names the group, where file reports name the file, here "G.png".
    EXPECT_EQ(std::get<3>(log.back()), "G");
    // The late end of "G" must not release the slot, which by now belongs to "Next".
    EXPECT_EQ(Service().DownLoadCount(), 1);
    Complete("Next", true);
    EXPECT_EQ(Service().DownLoadCount(), 0);
    EXPECT_EQ(Service().UpdateDataCount(), 0u);
}

TEST_F(UpdateResourceServiceTest, AskingAgainAfterGivingUpWaitsForItsOwnAttempt) {
    std::vector<Call> first, second;
    Service().UpdateResources("G", Recorder(first), 1);
    // Gives up on the first attempt without a start event, so the service has to cope with a
    // failure for a file it holds no record of.
    Failed("G.png", "G", 3, 3);
    Service().UpdateResources("G", Recorder(second), 1);  // "Try again"
    // The new request starts immediately, so two updates named "G" are now running in the fake.
    EXPECT_EQ(started, (std::vector<std::string>{"G", "G"}));
    Complete("G", false);  // the old attempt
    // A completion is tied to its attempt, not just to the group name. Otherwise the old failure
    // would be reported to the new caller and end its request.
    EXPECT_TRUE(second.empty());
    Complete("G", true);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(std::get<0>(second[0]), CallBackStatus::CALL_SUCCESS);
    // The first caller heard only the failure that ended its attempt, and not the later success.
    EXPECT_EQ(first.size(), 1u);
}

// With the source out of reach nothing starts and nothing fails file by file: the queue
// says so once, each caller hears one failure, and the queue starts when the source is back.
TEST_F(UpdateResourceServiceTest, WaitsForTheSourceWithoutTryingAndStartsWhenItIsBack) {
    bool reachable = false;
    // Captured by reference, so setting the variable later changes what the service sees.
    Service().SetReachCheck([&reachable] { return reachable; });
    std::vector<Call> daily, stage, form;
    engine::LogCapture log;
    Service().UpdateResources("Daily", Recorder(daily), 0);
    Service().UpdateResources("Stage", Recorder(stage), 1);
    // Joins the queued "Daily" even while the queue is waiting, raising it from 0 to 1 and adding
    // two more callbacks.
    Service().UpdateResources("Daily", Recorder(daily, this), 1, Recorder(form, &form));
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(Service().IsWaitingForNetwork());
    EXPECT_EQ(Service().Queue().size(), 2u);
    const auto failures = [](const std::vector<Call>& calls) {
        std::vector<CallBackStatus> statuses;
        for (const Call& c : calls) statuses.push_back(std::get<0>(c));
        return statuses;
    };
    using S = CallBackStatus;
    // Two entries because this vector has two callbacks on the request, one per key. Each of them
    // heard a single failure.
    EXPECT_EQ(failures(daily), (std::vector<S>{S::CALL_FALIED, S::CALL_FALIED}));
    EXPECT_EQ(failures(stage), std::vector<S>{S::CALL_FALIED});
    EXPECT_EQ(failures(form), std::vector<S>{S::CALL_FALIED});
    // Three requests were made while the source was away, but only one line may be logged for the
    // whole wait.
    int waitLines = 0;
    for (const auto& line : log.Lines()) waitLines += line.text.find("out of reach") != std::string::npos;
    EXPECT_EQ(waitLines, 1);

    // A check while the source is still away leaves the queue waiting and starts nothing.
    Service().CheckNetworkBack();
    EXPECT_TRUE(started.empty()) << "still away";
    reachable = true;
    Service().CheckNetworkBack();
    EXPECT_FALSE(Service().IsWaitingForNetwork());
    EXPECT_TRUE(log.Contains("reachable again"));
    // The raised priority still counts: the form's picture first.
    ASSERT_EQ(started, (std::vector<std::string>{"Daily"}));
    // Both requests now have priority 1, so arrival order decides and "Stage" follows "Daily".
    Complete("Daily", true);
    Complete("Stage", true);
    EXPECT_EQ(started, (std::vector<std::string>{"Daily", "Stage"}));
    // The failure reported while waiting did not detach the callbacks: the same ones later hear
    // the success.
    EXPECT_EQ(failures(form), (std::vector<S>{S::CALL_FALIED, S::CALL_SUCCESS}));
    EXPECT_EQ(failures(stage), (std::vector<S>{S::CALL_FALIED, S::CALL_SUCCESS}));
    EXPECT_TRUE(Service().Queue().empty());
}

TEST_F(UpdateResourceServiceTest, EmptyGroupNameAsksForNothing) {
    std::vector<Call> log;
    NetworkExtension::TryUpdateResources(Service(), "", Recorder(log), 1);
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(Service().Queue().empty());
    // The same call with a name does start, so the silence above was due to the empty name.
    NetworkExtension::TryUpdateResources(Service(), "G", Recorder(log), 1);
    EXPECT_EQ(started, (std::vector<std::string>{"G"}));
}

}  // namespace
}  // namespace game
