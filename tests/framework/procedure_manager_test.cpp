/*
 * Runs a small chain of procedures, launch to splash to main, through the manager's state machine.
 * Each procedure writes its callbacks into one journal, so the test can compare the full order at
 * the end. Data set on the owner by one procedure is read by the next, and the time spent in a
 * state decides when splash moves on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "framework/ProcedureManager.h"

namespace {

using framework::ProcedureBase;
using framework::ProcedureManager;
using framework::ProcedureOwner;

// Global because AddProcedure creates the procedures from their type alone, with no argument to
// pass a journal through. A test has to clear it first.
std::vector<std::string> g_Journal;

// Needed because a procedure names its successor by type before that class is defined.
class ProcedureSplash;
class ProcedureMain;

class ProcedureLaunch final : public ProcedureBase {
public:
    void OnInit(ProcedureOwner&) override { g_Journal.push_back("init launch"); }
    void OnEnter(ProcedureOwner& owner) override {
        g_Journal.push_back("enter launch");
        // Stored on the owner, not in this object, so splash can read it after launch has been
        // left.
        owner.SetData<int>("NextSceneId", 3);
    }
    void OnUpdate(ProcedureOwner& owner, float, float) override {
        g_Journal.push_back("update launch");
        ChangeProcedure<ProcedureSplash>(owner);
    }
    void OnLeave(ProcedureOwner&, bool shutdown) override {
        g_Journal.push_back(shutdown ? "leave launch (shutdown)" : "leave launch");
    }
};

class ProcedureSplash final : public ProcedureBase {
public:
    void OnEnter(ProcedureOwner& owner) override {
        g_Journal.push_back("enter splash " +
                            std::to_string(owner.GetDataOr<int>("NextSceneId", 0)));
    }
    void OnUpdate(ProcedureOwner& owner, float, float) override {
        // Time counts from entering the state and is advanced before this call. The 0.5 s frame
        // that entered splash does not count: after the next frame it is 0.6, then 1.2, which
        // passes the limit.
        if (owner.CurrentStateTime() >= 1.0f) ChangeProcedure<ProcedureMain>(owner);
    }
    void OnLeave(ProcedureOwner& owner, bool) override {
        // Changing from inside a leave would re-enter the machine; it is refused.
        EXPECT_FALSE(owner.ChangeState<ProcedureLaunch>());
        g_Journal.push_back("leave splash");
    }
};

class ProcedureMain final : public ProcedureBase {
public:
    void OnEnter(ProcedureOwner&) override { g_Journal.push_back("enter main"); }
    void OnLeave(ProcedureOwner&, bool shutdown) override {
        g_Journal.push_back(shutdown ? "leave main (shutdown)" : "leave main");
    }
    void OnDestroy(ProcedureOwner&) override { g_Journal.push_back("destroy main"); }
};

// Never given to the manager, so changing to it must fail.
class NotAdded final : public ProcedureBase {};

// Sets both deltas alike, so the result does not depend on which one the machine reads.
engine::FrameTime Frame(float dt) {
    engine::FrameTime f;
    f.deltaTime = dt;
    f.unscaledDeltaTime = dt;
    return f;
}

TEST(ProcedureManagerTest, RunsTheChainAndSharesData) {
    g_Journal.clear();
    ProcedureManager procedures;
    procedures.AddProcedure<ProcedureLaunch>();
    procedures.AddProcedure<ProcedureSplash>();
    procedures.AddProcedure<ProcedureMain>();
    engine::LogCapture log;
    // Each type can be added once; a second add gives null.
    EXPECT_EQ(procedures.AddProcedure<ProcedureMain>(), nullptr);
    EXPECT_TRUE(procedures.StartProcedure<ProcedureLaunch>());
    // A machine that is already running refuses a second start, and the journal shows launch
    // entered only once.
    EXPECT_FALSE(procedures.StartProcedure<ProcedureLaunch>());
    procedures.Update(Frame(0.5f));
    EXPECT_NE(dynamic_cast<ProcedureSplash*>(procedures.CurrentProcedure()), nullptr);
    procedures.Update(Frame(0.6f));  // 0.6 s in splash
    EXPECT_NE(dynamic_cast<ProcedureSplash*>(procedures.CurrentProcedure()), nullptr);
    procedures.Update(Frame(0.6f));  // 1.2 s
    EXPECT_NE(dynamic_cast<ProcedureMain*>(procedures.CurrentProcedure()), nullptr);
    EXPECT_FALSE(procedures.Owner().ChangeState<NotAdded>());
    // The value was stored as int. Asking for another type returns null and logs it instead of
    // reinterpreting the value.
    EXPECT_EQ(procedures.Owner().GetData<std::string>("NextSceneId"), nullptr);  // wrong type
    EXPECT_TRUE(log.Contains("another type"));

    // Leaves the current procedure with the shutdown flag set, then destroys the procedures and
    // drops the shared data.
    procedures.Shutdown();
    EXPECT_EQ(g_Journal,
              (std::vector<std::string>{"init launch", "enter launch", "update launch",
                                        "leave launch", "enter splash 3", "leave splash",
                                        "enter main", "leave main (shutdown)", "destroy main"}));
    EXPECT_EQ(procedures.CurrentProcedure(), nullptr);
    EXPECT_FALSE(procedures.Owner().HasData("NextSceneId"));
    // After a shutdown the machine can be built and started again (framework restart).
    procedures.AddProcedure<ProcedureMain>();
    EXPECT_TRUE(procedures.StartProcedure<ProcedureMain>());
}

}  // namespace
