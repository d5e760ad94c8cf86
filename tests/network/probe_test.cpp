/*
 * Checks how the connectivity probe walks its list of addresses and how it treats answers that
 * come after it was stopped. Both tests configure addresses, start the shared CheckNetService and
 * pump frames until a callback or a stub counter shows progress. The first compares answers and
 * request counts for several lists, and the second uses held responses to control the order in
 * which two overlapping probes are answered.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "network/GameServerStub.h"
#include "network/NetworkFixture.h"

namespace game::testing {
namespace {

class Probe : public NetworkFixture {
protected:
    void SetUrls(const std::vector<std::string>& urls) {
        // Clearing first keeps addresses of a longer earlier list from surviving into a shorter
        // one. Keys count from 1, so the first address becomes CheckNetUrl1.
        m_Config->netConfigs.clear();
        for (std::size_t i = 0; i < urls.size(); ++i)
            m_Config->SetNetConfig("CheckNetUrl" + std::to_string(i + 1), urls[i]);
    }
};

TEST_F(Probe, ThreeAttemptsPerAddressThenTheNext) {
    GameServerStub server;
    const std::string refused = "http://127.0.0.1:" + std::to_string(RefusedPort()) + "/";
    const std::string good = server.Url("/probe");
    struct Case {
        std::vector<std::string> urls;
        bool answer;
        int requests;
        int goodHits;
    };
    // A refused address costs three attempts and a good one ends the probe at once: refused then
    // good is 3 + 1 = 4 requests, and two refused are 3 + 3 = 6.
    const Case cases[] = {
        {{good}, true, 1, 1},
        {{refused, good}, true, 4, 1},
        {{refused, refused}, false, 6, 0},
        {{}, true, 0, 0},  // nothing to test: the device's state stands
    };
    int hitsBefore = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.urls.size());
        SetUrls(c.urls);
        std::vector<bool> answers;
        // The growth of this counter gives the number of requests, including those to the refused
        // port, which the stub can't see.
        const int firstIndex = NetData::_currentIndex;
        CheckNetService::Instance().StartDoCheckNet([&](bool ok) { answers.push_back(ok); });
        ASSERT_TRUE(PumpUntil([&] { return !answers.empty(); }));
        // Extra frames give a wrongly repeated callback the chance to show up, since the answer
        // list must hold exactly one entry.
        m_App->StepFrames(3);
        EXPECT_EQ(answers, std::vector<bool>{c.answer});
        EXPECT_EQ(NetData::_currentIndex - firstIndex, c.requests);
        EXPECT_EQ(server.ProbeHits() - hitsBefore, c.goodHits);
        hitsBefore = server.ProbeHits();
        EXPECT_FALSE(CheckNetService::Instance().IsChecking());
        // Both counters must be back at zero, because the service is shared and the next case
        // starts from its first address.
        EXPECT_EQ(CheckNetService::Instance().mUrlIndex, 0);
        EXPECT_EQ(CheckNetService::Instance().mCheckCount, 0);
    }
}

TEST_F(Probe, StopAndRestartIgnoreTheAnswersOfTheEarlierProbe) {
    GameServerStub server;
    // Hold 1 answers 204 once released, hold 2 answers 500.
    SetUrls({server.Url("/hold/1")});
    int firstCalls = 0;
    std::optional<bool> second;
    auto& probe = CheckNetService::Instance();
    probe.StartDoCheckNet([&](bool) { ++firstCalls; });
    // Waits until the stub holds the request, so the probe is stopped with an attempt really in
    // flight.
    ASSERT_TRUE(PumpUntil([&] { return server.HoldHits(1) == 1; }));
    probe.StopCheckNet();
    EXPECT_FALSE(probe.IsChecking());

    SetUrls({server.Url("/hold/2")});
    probe.StartDoCheckNet([&](bool ok) { second = ok; });
    ASSERT_TRUE(PumpUntil([&] { return server.HoldHits(2) == 1; }));
    // The first probe's attempt succeeds now; it must not end the second probe.
    server.Release(1);
    // The count falling to one means the released answer has been dealt with and the second
    // probe's request is the one left. Checking earlier could pass just because the answer had not
    // arrived.
    ASSERT_TRUE(PumpUntil([&] { return NetService::Instance().OutstandingCount() == 1; }));
    m_App->StepFrames(3);
    EXPECT_FALSE(second.has_value());
    EXPECT_TRUE(probe.IsChecking());

    server.Release(2);
    ASSERT_TRUE(PumpUntil([&] { return second.has_value(); }));
    EXPECT_FALSE(*second);
    // Three hits mean the second probe used all its attempts on the 500 answers, so the first
    // probe's late success neither ended it nor cut it short.
    EXPECT_EQ(server.HoldHits(2), 3);
    EXPECT_EQ(firstCalls, 0);
}

}  // namespace
}  // namespace game::testing
