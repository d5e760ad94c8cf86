/*
 * Checks in which order the framework core updates and shuts down its components, and what a
 * shutdown request does in the middle of an update. Small components write their calls into a
 * journal owned by the test, which then compares the whole list. Restart and quit handlers just
 * count their calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/EventSystem.h"
#include "framework/FrameworkCore.h"

namespace {

using framework::FrameworkComponent;
using framework::FrameworkCore;
using framework::ShutdownType;

// Records its updates and shutdowns in a shared journal.
class JournalComponent final : public FrameworkComponent {
public:
    // The journal is held by reference, so the tests declare it before the core and it outlives
    // the components.
    JournalComponent(std::string name, int priority, std::vector<std::string>& journal)
        : m_Name(std::move(name)), m_Priority(priority), m_Journal(journal) {}
    int Priority() const override { return m_Priority; }
    const char* Name() const override { return m_Name.c_str(); }
    void Update(const engine::FrameTime&) override {
        m_Journal.push_back("update " + m_Name);
        // The entry is written before the callback runs, so whatever the callback adds comes after
        // it.
        if (onUpdate) onUpdate();
    }
    void Shutdown() override { m_Journal.push_back("shutdown " + m_Name); }
    std::function<void()> onUpdate;

private:
    std::string m_Name;
    int m_Priority;
    std::vector<std::string>& m_Journal;
};

TEST(FrameworkCoreTest, UpdatesByPriorityAndShutsDownInReverse) {
    std::vector<std::string> journal;
    FrameworkCore core;
    core.AddComponent<JournalComponent>("low", -1, journal);
    core.AddComponent<JournalComponent>("high", 10, journal);
    core.AddComponent<JournalComponent>("mid", 0, journal);
    core.AddComponent<JournalComponent>("mid2", 0, journal);
    core.Update(engine::FrameTime{});
    // Higher priorities come first, and equal ones keep the order in which they were added: mid
    // before mid2. Shutdown is the exact reverse, so a component stops before those updated ahead
    // of it.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"update high", "update mid", "update mid2", "update low"}));
    journal.clear();
    core.Shutdown(ShutdownType::None);
    EXPECT_EQ(journal, (std::vector<std::string>{"shutdown low", "shutdown mid2", "shutdown mid",
                                                 "shutdown high"}));
    // A shutdown of type None leaves the components registered.
    EXPECT_NE(core.GetComponent<JournalComponent>(), nullptr);
    EXPECT_EQ(core.GetComponent<framework::EventSystem>(), nullptr);
}

TEST(FrameworkCoreTest, ShutdownFromInsideAnUpdateWaitsForTheFrameToEnd) {
    std::vector<std::string> journal;
    FrameworkCore core;
    int restarts = 0;
    int quits = 0;
    core.SetRestartHandler([&] { ++restarts; });
    core.SetQuitHandler([&] { ++quits; });
    auto& first = core.AddComponent<JournalComponent>("first", 1, journal);
    core.AddComponent<JournalComponent>("second", 0, journal);
    first.onUpdate = [&] {
        core.Shutdown(ShutdownType::Restart);
        EXPECT_TRUE(core.ShutdownPending());
        journal.push_back("asked");
    };
    core.Update(engine::FrameTime{});
    // The request returns at once and "asked" is written before any shutdown entry. The second
    // component gets no update in this frame; it goes straight to its shutdown.
    EXPECT_EQ(journal, (std::vector<std::string>{"update first", "asked", "shutdown second",
                                                 "shutdown first"}));
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(quits, 0);
    first.onUpdate = nullptr;
    // Outside an update the request is carried out immediately, so the quit handler has run
    // without another Update.
    core.Shutdown(ShutdownType::Quit);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(core.ShutdownCount(), 2);
}

}  // namespace
