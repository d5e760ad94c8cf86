// The node tree: lifecycle, deferred destroy with weak handles, paths, sibling order.

#include <gtest/gtest.h>

#include "core_support.h"

namespace {

using engine::Node;
using engine::NodeRef;

// Records its lifecycle calls in a shared log.
class Lifecycle : public engine::Component {
public:
    Lifecycle(std::vector<std::string>& log, std::string name)
        : m_Log(log), m_Name(std::move(name)) {}
    // Counted rather than logged, so the expected log does not depend on how many frames a test
    // runs.
    int updates = 0;

protected:
    void Awake() override { m_Log.push_back(m_Name + ":Awake"); }
    void OnEnable() override { m_Log.push_back(m_Name + ":OnEnable"); }
    void OnDisable() override { m_Log.push_back(m_Name + ":OnDisable"); }
    void Start() override { m_Log.push_back(m_Name + ":Start"); }
    void Update(const engine::FrameTime&) override { ++updates; }
    void OnDestroy() override { m_Log.push_back(m_Name + ":OnDestroy"); }

private:
    std::vector<std::string>& m_Log;
    std::string m_Name;
};

class CoreNode : public coretest::AppFixture {
protected:
    // Shared by the components of a test, so calls on different nodes end up in one sequence.
    std::vector<std::string> log;
};

TEST_F(CoreNode, LifecycleFollowsActivity) {
    Node* parent = canvasNode->CreateChild("parent");
    // This has to come before the component is added; under an active parent it would wake at
    // once.
    parent->SetActive(false);
    Node* child = parent->CreateChild("child");
    auto* c = child->AddComponent<Lifecycle>(log, "c");
    EXPECT_TRUE(log.empty()) << "nothing wakes under an inactive parent";
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The node's own flag stays true. Only the combination with its ancestors makes it inactive.
    EXPECT_TRUE(child->ActiveSelf());

    parent->SetActive(true);
    // Waking and enabling happen inside SetActive, without a frame, while Start waits for the
    // first step.
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    app->StepFrames(3);
    EXPECT_EQ(log.back(), "c:Start");
    // Three frames give three updates, so the frame that calls Start also runs an update.
    EXPECT_EQ(c->updates, 3);

    c->SetEnabled(false);
    app->Step();
    EXPECT_EQ(c->updates, 3) << "a disabled component is not updated";
    c->SetEnabled(true);
    // The component was enabled again just before this line, so OnEnable and OnDisable follow each
    // other with no frame and no update between them.
    parent->SetActive(false);
    app->Step();
    EXPECT_EQ(c->updates, 3);
    parent->SetActive(true);
    app->Step();
    EXPECT_EQ(c->updates, 4);
    // Awake and Start appear once however often the component is switched off and on; only the
    // enable and disable calls repeat, whether the cause is its own flag or the parent.
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:Start", "c:OnDisable",
                                             "c:OnEnable", "c:OnDisable", "c:OnEnable"}));
}

TEST_F(CoreNode, DestroyIsDeferredButRefsExpireAtOnce) {
    Node* panel = canvasNode->CreateChild("panel");
    Node* item = panel->CreateChild("item");
    item->AddComponent<Lifecycle>(log, "item");
    NodeRef panelRef = panel->Ref();
    NodeRef itemRef = item->Ref();
    ASSERT_TRUE(itemRef);

    panel->Destroy();
    EXPECT_FALSE(panelRef) << "the handle turns null at once";
    EXPECT_FALSE(itemRef) << "and so do handles below it";
    EXPECT_EQ(panelRef.Get(), nullptr);
    // Lookups by path skip marked nodes although they are still in the child list, so Find and
    // ChildCount disagree until the frame ends.
    EXPECT_EQ(canvasNode->Find("panel/item"), nullptr) << "destroyed nodes are not found";
    EXPECT_EQ(canvasNode->ChildCount(), 1u) << "the node itself lives until the frame ends";
    EXPECT_EQ(std::count(log.begin(), log.end(), "item:OnDestroy"), 0);

    app->Step();
    EXPECT_EQ(canvasNode->ChildCount(), 0u);
    // The component on the child goes with the subtree, though only the panel was destroyed by
    // name.
    EXPECT_EQ(log.back(), "item:OnDestroy");
}

TEST_F(CoreNode, DestroyingTwiceOrParentAndChildTogetherIsSafe) {
    Node* a = canvasNode->CreateChild("a");
    Node* b = a->CreateChild("b");
    b->AddComponent<Lifecycle>(log, "b");
    // The child is marked first, then its parent, then the parent again. The cleanup reaches b
    // both directly and through a, yet may destroy it only once.
    b->Destroy();
    a->Destroy();
    a->Destroy();
    app->Step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:OnDestroy"), 1);
    EXPECT_EQ(canvasNode->ChildCount(), 0u);
}

TEST_F(CoreNode, DestroyedComponentIsRemovedAtFrameEnd) {
    auto* c = canvasNode->AddComponent<Lifecycle>(log, "c");
    c->Destroy();
    // A marked component can no longer be looked up, even though its OnDestroy runs only at the
    // end of the frame.
    EXPECT_EQ(canvasNode->GetComponent<Lifecycle>(), nullptr);
    app->Step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "c:Start"), 0) << "it never ran";
    EXPECT_EQ(log.back(), "c:OnDestroy");
    EXPECT_EQ(canvasNode->Components().size(), 1u);  // the canvas
}

TEST_F(CoreNode, PathsSiblingOrderAndComponentQueries) {
    Node* builtin = app->Root().CreateChild("Builtin");
    Node* ui = builtin->CreateChild("UI");
    Node* cam = ui->CreateChild("UICamera");
    EXPECT_EQ(app->Find("Builtin/UI/UICamera"), cam);
    EXPECT_EQ(builtin->Find("UI/UICamera"), cam);
    // Each \"..\" climbs one level: from the camera to UI, then to Builtin, and from there down to
    // UI again.
    EXPECT_EQ(cam->Find("../../UI"), ui);
    EXPECT_EQ(app->Find("Builtin/Nope/UICamera"), nullptr);
    EXPECT_EQ(cam->Path(), "Builtin/UI/UICamera");
    EXPECT_EQ(app->Root().FindInDescendants("UICamera"), cam);

    Node* a = ui->CreateChild("a");
    Node* b = ui->CreateChild("b");
    EXPECT_EQ(cam->SiblingIndex(), 0);
    // The order goes from cam, a, b to b, cam, a here, and to b, a, cam after the next move.
    b->SetAsFirstSibling();
    EXPECT_EQ(ui->Child(0), b);
    cam->SetAsLastSibling();
    EXPECT_EQ(ui->Child(2), cam);
    // An index past the end is clamped to the last place, giving b, cam, a.
    a->SetSiblingIndex(99);
    EXPECT_EQ(ui->Child(2), a);

    a->AddComponent<coretest::ColorQuad>();
    cam->AddComponent<coretest::ColorQuad>();
    cam->SetActive(false);
    EXPECT_EQ(builtin->GetComponentsInChildren<coretest::ColorQuad>().size(), 1u);
    EXPECT_EQ(builtin->GetComponentsInChildren<coretest::ColorQuad>(true).size(), 2u);
    // The camera comes before a in the tree, but it is inactive and the search passes over it.
    EXPECT_EQ(builtin->GetComponentInChildren<coretest::ColorQuad>(),
              a->GetComponent<coretest::ColorQuad>());
    // This branch hangs from the scene root and not from the fixture's canvas node, so there is no
    // canvas above it.
    EXPECT_EQ(a->GetComponentInParent<engine::Canvas>(), nullptr);
}

TEST_F(CoreNode, ReparentingRefusesCycles) {
    Node* a = canvasNode->CreateChild("a");
    Node* b = a->CreateChild("b");
    // A refused move returns false and leaves the tree as it was; a node counts as its own
    // descendant here.
    EXPECT_FALSE(a->SetParent(b));
    EXPECT_FALSE(a->SetParent(a));
    EXPECT_EQ(a->Parent(), canvasNode);
    EXPECT_TRUE(b->SetParent(canvasNode));
    EXPECT_EQ(b->Parent(), canvasNode);
    EXPECT_TRUE(b->SetParent(nullptr)) << "no parent means the scene root";
    EXPECT_EQ(b->Parent(), &app->Root());
}

TEST_F(CoreNode, ReparentingUnderAnInactiveParentDisables) {
    Node* hidden = canvasNode->CreateChild("hidden");
    hidden->SetActive(false);
    Node* n = canvasNode->CreateChild("n");
    n->AddComponent<Lifecycle>(log, "n");
    // The component was enabled under the active canvas, so the move itself has to disable it; no
    // step is run before the check.
    n->SetParent(hidden);
    EXPECT_FALSE(n->ActiveInHierarchy());
    EXPECT_EQ(log.back(), "n:OnDisable");
}

}  // namespace
