/*
 * Drives UI forms through open, cover, pause, refocus, close and reuse, and checks the exact order
 * of the callbacks they receive. The fixture ships small templates into a test tree, and the forms
 * built from them write to one shared list, which a test empties and compares after an action.
 * Opening is asynchronous: the request returns a serial id at once, a first load finishes in a
 * later Step, and its event is read after one more. Those events end up in lists of ids and
 * reasons, so a result can be matched to its request.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Canvas.h"
#include "engine/FrameTime.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "framework/CloseUIFormCompleteEventArgs.h"
#include "framework/EventSystem.h"
#include "framework/OpenUIFormFailureEventArgs.h"
#include "framework/OpenUIFormSuccessEventArgs.h"
#include "framework/ResourceComponent.h"
#include "framework/UIComponent.h"
#include "resource_test_tree.h"

using framework::UIComponent;
using framework::UIForm;

namespace {

// Forms are made by a factory that takes no arguments, so they reach the running fixture's list
// through this pointer. It must be set before the first callback, since Note dereferences it
// without a check.
std::vector<std::string>* g_Calls = nullptr;

// Writes "<form>:<callback>" for every callback, the form named by its root node.
class RecordingForm : public framework::UIFormLogic {
public:
    // The comma runs Note before the base class, so anything the base call sets off is logged
    // after this entry.
    void OnInit(const std::any& u) override { Note("Init"), UIFormLogic::OnInit(u); }
    void OnRecycle() override { Note("Recycle"); }
    void OnOpen(const std::any& u) override { Note("Open"), UIFormLogic::OnOpen(u); }
    void OnClose(bool s, const std::any& u) override { Note("Close"), UIFormLogic::OnClose(s, u); }
    void OnPause() override { Note("Pause"), UIFormLogic::OnPause(); }
    void OnResume() override { Note("Resume"), UIFormLogic::OnResume(); }
    void OnCover() override { Note("Cover"); }
    void OnReveal() override { Note("Reveal"); }
    void OnRefocus(const std::any&) override { Note("Refocus"); }
    // Counted, not logged: an entry per frame would put noise into the exact call lists that the
    // tests compare.
    void OnUpdate(float, float) override { ++updates; }
    void OnDepthChanged(int group, int depth) override {
        Note("Depth" + std::to_string(group) + "." + std::to_string(depth));
    }
    int updates = 0;

private:
    void Note(const std::string& what) { g_Calls->push_back(GetNode().Name() + ":" + what); }
};

std::string FormAsset(const std::string& name) {
    return "Assets/GameMain/QKResources/UI/" + name + ".prefab";
}

// The order of the members matters: ui is built from resources and events, so both must be
// declared before it.
class UIForms : public ::testing::Test {
protected:
    void SetUp() override {
        g_Calls = &calls;
        engine::Log::SetConsoleEnabled(false);
        for (const char* name : {"A", "B", "C"}) {
            // The joined literals form one JSON template whose root node carries the form's short
            // name, which is where the "A:" prefix in the call lists comes from.
            tree.Ship(FormAsset(name), std::string(R"({"format":"pictavo-template","version":1,)") +
                                           R"("logic":"RecordingForm","root":{"name":")" + name +
                                           R"("}})");
        }
        // This template can be read, but its logic name is never registered below, so opening it
        // has to fail on the logic and not on a missing file.
        tree.Ship(
            FormAsset("Unknown"),
            R"({"format":"pictavo-template","version":1,"logic":"NoSuchForm","root":{"name":"U"}})");
        resources.Init(tree.shipped, tree.cache, 0);
        ui.SetInstanceRoot(root);
        ui.RegisterUIFormLogic("RecordingForm", [] { return std::make_unique<RecordingForm>(); });
        ASSERT_TRUE(ui.AddUIGroup("Default", 1));
        ASSERT_TRUE(ui.AddUIGroup("Top", 3));
        events.Subscribe(
            framework::OpenUIFormSuccessEventArgs::EventId,
            [this](const void*, const framework::GameEventArgs& e) {
                // The cast relies on the subscription's id: only events posted under that EventId
                // reach this handler.
                opened.push_back(
                    static_cast<const framework::OpenUIFormSuccessEventArgs&>(e).SerialId);
            });
        events.Subscribe(framework::OpenUIFormFailureEventArgs::EventId,
                         [this](const void*, const framework::GameEventArgs& e) {
                             const auto& f =
                                 static_cast<const framework::OpenUIFormFailureEventArgs&>(e);
                             failed.emplace_back(f.SerialId, f.ErrorMessage);
                         });
    }
    void TearDown() override {
        // Must come before g_Calls is cleared, so that a callback made during shutdown still finds
        // the list. The list is also declared after ui and so is destroyed before it.
        ui.Shutdown();
        engine::Log::SetConsoleEnabled(true);
        g_Calls = nullptr;
    }
    // Events run first, so one that is queued while resources or ui update reaches its subscribers
    // in the next Step. Tests that read opened or failed therefore step twice after a request.
    // With the default of zero seconds a frame passes but no time does.
    void Step(float seconds = 0.0f) {
        engine::FrameTime frame;
        frame.deltaTime = frame.unscaledDeltaTime = seconds;
        frame.unscaledTime = (m_Time += seconds);
        events.Update(frame);
        resources.Update(frame);
        ui.Update(frame);
    }
    // The single Step is enough for a shipped form to load and open, so callers can use the
    // returned serial id with GetUIForm straight away.
    int Open(const std::string& name, bool pauseCovered = false,
             const std::string& group = "Default") {
        const int id = ui.OpenUIForm(FormAsset(name), group, pauseCovered);
        Step();
        return id;
    }
    // Leaves the list empty, so each comparison covers just the callbacks since the last take.
    std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

    resource_test::Tree tree;
    framework::ResourceComponent resources;
    framework::EventSystem events;
    engine::Node root{"UI Form Instances"};
    UIComponent ui{resources, events};
    std::vector<std::string> calls;
    std::vector<int> opened;
    std::vector<std::pair<int, std::string>> failed;
    double m_Time = 0.0;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(UIForms, OpensAsynchronouslyOnTopOfItsGroup) {
    const int a = ui.OpenUIForm(FormAsset("A"), "Default", false, std::string("data"));
    EXPECT_GT(a, 0);
    EXPECT_TRUE(ui.IsLoadingUIForm(a));
    EXPECT_TRUE(ui.IsLoadingUIForm(FormAsset("A")));
    EXPECT_FALSE(ui.HasUIForm(a));
    Step();
    EXPECT_FALSE(ui.IsLoadingUIForm(a));
    ASSERT_TRUE(ui.HasUIForm(FormAsset("A")));
    // Depth1.1 reads as group depth 1, then place 1 within the group. Resume and Reveal come on a
    // first open too, not only after a pause or a cover.
    EXPECT_EQ(TakeCalls(), (Calls{"A:Init", "A:Open", "A:Depth1.1", "A:Resume", "A:Reveal"}));
    Step();
    EXPECT_EQ(opened, (std::vector<int>{a}));

    UIForm* form = ui.GetUIForm(a);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form, ui.GetUIForm(FormAsset("A")));
    EXPECT_EQ(form->GetUIGroup()->Name(), "Default");
    EXPECT_EQ(form->Handle()->Parent(), ui.GetUIGroup("Default")->Node());
    EXPECT_NE(form->LogicAs<RecordingForm>(), nullptr);
    EXPECT_EQ(ui.GetUIGroup("Default")->UIFormCount(), 1);
    EXPECT_EQ(ui.GetUIGroup("Top")->UIFormCount(), 0);
    // Top was added with depth 3 and sorts at 30000; the refocus test sees depth 2 give 20000, so
    // one step of group depth is worth 10000.
    EXPECT_EQ(ui.GetUIGroup("Top")->Node()->GetComponent<engine::Canvas>()->SortingOrder(), 30000);
    // Group nodes draw by depth.
    EXPECT_LT(ui.GetUIGroup("Default")->Node()->SiblingIndex(),
              ui.GetUIGroup("Top")->Node()->SiblingIndex());
}

TEST_F(UIForms, CoverPauseRevealAndResumeFollowTheStack) {
    Open("A");
    TakeCalls();
    const int b = Open("B", true);  // pauses what it covers
    // The new top form is settled first, then the ones below it: B takes place 2 and is revealed
    // before A hears that it is covered and paused.
    EXPECT_EQ(TakeCalls(), (Calls{"B:Init", "B:Open", "B:Depth1.2", "B:Resume", "B:Reveal",
                                  "A:Cover", "A:Pause"}));
    EXPECT_FALSE(ui.GetUIForm(FormAsset("A"))->Handle()->ActiveSelf()) << "paused forms hide";

    const int c = Open("C");  // covers B, does not pause it; A stays paused under B
    EXPECT_EQ(TakeCalls(),
              (Calls{"C:Init", "C:Open", "C:Depth1.3", "C:Resume", "C:Reveal", "B:Cover"}));
    // The Step inside Open may already have counted updates, so the counters restart here and the
    // next frame alone decides the numbers.
    for (UIForm* f : ui.GetAllLoadedUIForms()) f->LogicAs<RecordingForm>()->updates = 0;
    Step(0.1f);
    EXPECT_EQ(ui.GetUIForm(c)->LogicAs<RecordingForm>()->updates, 1);
    EXPECT_EQ(ui.GetUIForm(b)->LogicAs<RecordingForm>()->updates, 1) << "covered, not paused";
    EXPECT_EQ(ui.GetUIForm(FormAsset("A"))->LogicAs<RecordingForm>()->updates, 0);

    ASSERT_TRUE(ui.CloseUIForm(b));  // from the middle: C moves down, A wakes up under C
    // B was already covered by C, so it gets no second Cover. C drops from place 3 to 2. A resumes
    // because the form that paused it is gone, but gets no Reveal, since C still lies over it.
    // Recycle is logged before CloseUIForm returns, after the others have settled.
    EXPECT_EQ(TakeCalls(), (Calls{"B:Pause", "B:Close", "C:Depth1.2", "A:Resume", "B:Recycle"}));
    EXPECT_TRUE(ui.GetUIForm(FormAsset("A"))->Handle()->ActiveSelf());

    ASSERT_TRUE(ui.CloseUIForm(c));
    // C was on top, so it is covered and paused before it closes. A was resumed by the earlier
    // close and now needs only Reveal.
    EXPECT_EQ(TakeCalls(), (Calls{"C:Cover", "C:Pause", "C:Close", "A:Reveal", "C:Recycle"}));
    EXPECT_FALSE(ui.CloseUIForm(c)) << "a closed form is unknown";
}

TEST_F(UIForms, RefocusAndGroupDepthRenumberTheForms) {
    const int a = Open("A");
    Open("B");
    TakeCalls();
    ui.RefocusUIForm(ui.GetUIForm(a), {});
    // A swaps places with B, going from 1 to 2, and the group settles from the top down. Refocus
    // comes last, when the new order is already in force.
    EXPECT_EQ(TakeCalls(), (Calls{"A:Depth1.2", "A:Reveal", "B:Depth1.1", "B:Cover", "A:Refocus"}));
    EXPECT_EQ(ui.GetUIGroup("Default")->CurrentUIForm(), ui.GetUIForm(a));
    EXPECT_GT(ui.GetUIForm(a)->Handle()->SiblingIndex(),
              ui.GetUIForm(FormAsset("B"))->Handle()->SiblingIndex());

    ui.GetUIGroup("Default")->SetDepth(2);
    // A new group depth renumbers the forms from the top down but leaves their order alone, so
    // there is no Cover or Reveal.
    EXPECT_EQ(TakeCalls(), (Calls{"A:Depth2.2", "B:Depth2.1"}));
    EXPECT_EQ(ui.GetUIGroup("Default")->Node()->GetComponent<engine::Canvas>()->SortingOrder(),
              20000);
}

TEST_F(UIForms, FailedOpensPostTheSerialIdAndTheReason) {
    // Three different causes: no such file, a logic name nobody registered, and an unknown group.
    // Each request still yields a serial id, which the failure event must carry.
    const int missing = ui.OpenUIForm(FormAsset("Missing"), "Default");
    const int unknownLogic = ui.OpenUIForm(FormAsset("Unknown"), "Default");
    const int noGroup = ui.OpenUIForm(FormAsset("A"), "NoGroup");
    Step();
    Step();
    ASSERT_EQ(failed.size(), 3u);
    // Looking up an id that never failed yields an empty text here, so a lost event shows up as a
    // failed search for the reason.
    std::map<int, std::string> byId(failed.begin(), failed.end());
    EXPECT_NE(byId[missing].find("does not exist"), std::string::npos) << byId[missing];
    EXPECT_NE(byId[unknownLogic].find("NoSuchForm"), std::string::npos) << byId[unknownLogic];
    EXPECT_NE(byId[noGroup].find("NoGroup"), std::string::npos) << byId[noGroup];
    EXPECT_FALSE(ui.IsLoadingUIForm(missing));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(ui.GetUIGroup("Default")->UIFormCount(), 0);
    EXPECT_EQ(root.Find("UI Group - Default")->ChildCount(), 0u) << "nothing is left behind";
}

TEST_F(UIForms, ClosingWhileLoadingCancelsAndClosedInstancesAreReused) {
    const int cancelled = ui.OpenUIForm(FormAsset("A"), "Default");
    // The serial id is valid for closing before the form exists. After the cancel, neither
    // callbacks nor events may follow, and the loaded asset must be let go as well.
    EXPECT_TRUE(ui.CloseUIForm(cancelled));
    EXPECT_FALSE(ui.IsLoadingUIForm(cancelled));
    Step();
    Step();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(opened.empty() && failed.empty());
    EXPECT_EQ(resources.LoadedAssetCount(), 0u);

    const int first = Open("A");
    engine::Node* node = ui.GetUIForm(first)->Handle();
    ui.CloseUIForm(first);
    EXPECT_EQ(ui.PooledInstanceCount(), 1);
    TakeCalls();
    const int second = ui.OpenUIForm(FormAsset("A"), "Top");
    EXPECT_NE(second, first);
    EXPECT_FALSE(ui.IsLoadingUIForm(second)) << "a kept instance opens at once";
    EXPECT_EQ(ui.GetUIForm(second)->Handle(), node);
    EXPECT_EQ(node->Parent(), ui.GetUIGroup("Top")->Node());
    // The kept node moves to the other group, hence Depth3.1: group depth 3, first place. Open
    // runs again on the same instance, while Init belongs to its creation.
    EXPECT_EQ(TakeCalls(), (Calls{"A:Open", "A:Depth3.1", "A:Resume", "A:Reveal"}))
        << "no second Init";

    ui.CloseUIForm(second);
    // Every earlier Step in this test passed zero seconds, so the whole idle time comes from this
    // one frame.
    Step(61.0f);  // unused instances expire
    EXPECT_EQ(ui.PooledInstanceCount(), 0);
}
