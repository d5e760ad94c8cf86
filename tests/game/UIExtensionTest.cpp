/*
 * Drives the static UIExtension calls through real framework components and a headless app, from
 * an open request to a shown form. SetUp writes prefabs, loads the form table and publishes the
 * core; an open then takes its row from the table, and the form appears only once Frames has run
 * the core and the app. The refusal rules, by contrast, take effect inside the open call itself,
 * so several tests assert before any frame has run. Every test gets its own core and app, and
 * TearDown dismantles them in a fixed order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/App.h"
#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "framework/DataTableComponent.h"
#include "framework/EventSystem.h"
#include "framework/FrameworkCore.h"
#include "framework/ResourceComponent.h"
#include "framework/SettingComponent.h"
#include "framework/UIComponent.h"
#include "game/app/GameEntry.h"
#include "game/data/DataTableExtension.h"
#include "game/data/QKUIFormInfo.h"
#include "game/ui/UGuiForm.h"
#include "game/ui/UIExtension.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Adds nothing to UGuiForm. It exists because each prefab names its logic "TestForm", and SetUp
// registers a factory under that exact string.
class TestForm : public UGuiForm {};

// A headless app and a framework whose forms are small templates in a temporary
// resource tree, listed in a UIFormInfo table of four rows.
class UIExtensionTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_App = engine::App::CreateHeadless();
        // The process id keeps test processes running side by side out of each other's trees; a
        // leftover tree under the same id is deleted before anything is written.
        m_Root = fs::temp_directory_path() / ("pictavo-ui-" + std::to_string(::getpid()));
        fs::remove_all(m_Root);
        const fs::path prefabs = m_Root / "Assets/GameMain/QKResources/Modules/Common/Prefabs";
        fs::create_directories(prefabs);
        for (const char* name : {"Home", "Rate", "RemoveAd", "Guide"}) {
            // The root canvas has order 5 and the nested one 7, so the depth test can tell whether
            // the gap of 2 survives when the form is placed in its group.
            std::ofstream(prefabs / (std::string(name) + ".prefab"))
                << R"({"format":"pictavo-template","version":1,"logic":"TestForm","root":{"name":")" << name
                << R"(","components":[{"type":"Canvas","sortingOrder":5}],)"
                << R"("children":[{"name":"Inner","components":[{"type":"Canvas","sortingOrder":7}]}]}})";
        }
        auto& events = m_Core.AddComponent<framework::EventSystem>();
        auto& resources = m_Core.AddComponent<framework::ResourceComponent>();
        resources.Init(m_Root, m_Root / "cache", 0);
        resources.SetPackageMode(true);
        auto& tables = m_Core.AddComponent<framework::DataTableComponent>(events);
        m_Core.AddComponent<framework::SettingComponent>(m_Root);
        auto& ui = m_Core.AddComponent<framework::UIComponent>(resources, events);
        ui.SetInstanceRoot(*m_App->Root().CreateChild("Forms"));
        // The array index becomes the group depth: "First" gets 0 and "Third" gets 2. The depth
        // test computes with that 2, so reordering kGroups changes its expected value.
        for (int depth = 0; depth < 4; ++depth) ui.AddUIGroup(kGroups[depth], depth);
        ui.RegisterUIFormLogic("TestForm", [] { return std::make_unique<TestForm>(); });
        DataTableExtension::RegisterRowClasses();
        auto* table = tables.CreateDataTable<QKUIFormInfo>();
        // Home is listed in group "First" and the other three in "Third". The single-dialog test
        // depends on that split, and the prefab names written above have to match these rows.
        ASSERT_TRUE(tables.ParseData(table,
                                     "\t10001\t\tModules\tCommon\tHome\tFirst\tFalse\tFalse\n"
                                     "\t10015\t\tModules\tCommon\tRate\tThird\tFalse\tTrue\n"
                                     "\t10019\t\tModules\tCommon\tRemoveAd\tThird\tFalse\tTrue\n"
                                     "\t90001\t\tModules\tCommon\tGuide\tThird\tFalse\tFalse\n",
                                     false, {}));
        GameEntryBase::SetCore(&m_Core);
        UIExtension::Init();
    }

    void TearDown() override {
        m_Core.Shutdown(framework::ShutdownType::None);
        // SetUp handed out the address of m_Core, a fixture member that dies with the test, so the
        // global access is cleared before the fixture goes away.
        GameEntryBase::ClearAll();
        fs::remove_all(m_Root);
    }

    void Frames(int n = 3) {
        for (int i = 0; i < n; ++i) {
            // The core is updated with the app's current frame time before the app steps on to the
            // next frame.
            m_Core.Update(m_App->Time().Frame());
            m_App->Step();
        }
    }

    static constexpr const char* kGroups[] = {"First", "Second", "Third", "Top"};
    std::unique_ptr<engine::App> m_App;
    // Declared after m_App and therefore destroyed before it: the UI component's instance root is
    // a node in the app's tree.
    framework::FrameworkCore m_Core;
    fs::path m_Root;
};

TEST_F(UIExtensionTest, OneInstanceOfASingleInstanceForm) {
    EXPECT_TRUE(UIExtension::OpenUIForm(UIFormId::HomeForm).has_value());
    // No frame has run since the first call, so the pending request alone has to block the second.
    EXPECT_FALSE(UIExtension::OpenUIForm(UIFormId::HomeForm).has_value());  // still loading
    Frames();
    EXPECT_FALSE(UIExtension::OpenUIForm(UIFormId::HomeForm).has_value());  // open
    // Counting by asset path shows that the two refused calls left no extra instance behind.
    EXPECT_EQ(GameEntry::UI().GetUIForms(UIExtensionBase::AssetPath(*UIExtension::GetUIFormInfo(UIFormId::HomeForm))).size(), 1u);
    ASSERT_NE(UIExtension::GetUIForm(UIFormId::HomeForm), nullptr);
    EXPECT_TRUE(UIExtension::HasUIForm(UIFormId::HomeForm, "First"));
    EXPECT_FALSE(UIExtension::HasUIForm(UIFormId::HomeForm, "Second"));
}

TEST_F(UIExtensionTest, OnlyOneThirdGroupDialogAtATime) {
    ASSERT_TRUE(UIExtension::OpenUIForm(UIFormId::RateForm).has_value());
    Frames();
    // RemoveAd is a different form from Rate, so the refusal comes from the occupied "Third" group
    // and not from the single-instance rule.
    EXPECT_FALSE(UIExtension::OpenUIForm(UIFormId::RemoveAdForm).has_value());
    EXPECT_FALSE(UIExtension::OpenUIForm(UIFormId::GuideForm).has_value());  // 90001 is a Third form here
    UIExtension::GetUIForm(UIFormId::RateForm)->Close(true);
    // Frames run between the close and the next open, so the group is free again when RemoveAd is
    // requested.
    Frames();
    EXPECT_FALSE(UIExtension::HasUIForm(UIFormId::RateForm));
    EXPECT_TRUE(UIExtension::OpenUIForm(UIFormId::RemoveAdForm).has_value());
    Frames();
    EXPECT_EQ(UIExtension::GetIUIGroup(), 1);
    EXPECT_EQ(UIExtension::GetIUICount("Third"), 1);
    // A group name that was not added counts as 0 instead of failing.
    EXPECT_EQ(UIExtension::GetIUICount("Nope"), 0);
}

TEST_F(UIExtensionTest, FormCanvasesFollowGroupAndPlaceInGroup) {
    UIExtension::OpenUIForm(UIFormId::RateForm);
    Frames();
    UGuiForm* form = UIExtension::GetUIForm(UIFormId::RateForm);
    ASSERT_NE(form, nullptr);
    // Group "Third" has depth 2; the only form in it sits at place 0 … the form manager
    // numbers from there. Its own canvas starts at 5 and a nested one at 7.
    const int place = form->GetUIForm()->DepthInUIGroup();
    // With place 1, for example, the form is at 20000 + 100 + 5 = 20105 and the nested canvas at
    // 20107.
    EXPECT_EQ(form->Depth(), 2 * 10000 + place * 100 + 5);
    auto* inner = form->GetNode().Find("Inner")->GetComponent<engine::Canvas>();
    EXPECT_EQ(inner->SortingOrder(), form->Depth() + 2);
}

TEST_F(UIExtensionTest, UnknownNumbersAreLoggedAndIgnored) {
    // Created before the calls because it has to be listening when they log.
    engine::LogCapture log;
    EXPECT_FALSE(UIExtension::OpenUIForm(12345).has_value());
    EXPECT_TRUE(log.Contains("Can not load UI form '12345' from data table."));
    // Nothing has been opened in this test, so the close has no form to act on; it logs the form's
    // name and returns normally.
    UIExtension::CloseUIForm(UIFormId::LoseForm);
    EXPECT_TRUE(log.Contains("Can not close UI form 'LoseForm'"));
    EXPECT_FALSE(UIExtension::HasUIForm(UIFormId::LoseForm));
    EXPECT_EQ(UIExtension::GetUIForm(UIFormId::LoseForm), nullptr);
}

TEST_F(UIExtensionTest, AnAwaitableOpenReportsTheFormOrTheRefusal) {
    UGuiForm* opened = nullptr;
    std::string failure;
    // The callbacks write to locals by reference, so the frames that deliver the result must run
    // before this test returns.
    UIExtension::AwaitOpenUIForm(UIFormId::RateForm, {}, [&](UGuiForm& f) { opened = &f; },
                                 [&](const std::string& m) { failure = m; });
    Frames(6);
    EXPECT_NE(opened, nullptr) << failure;
    // No frames follow this call: the failure callback has to run before AwaitOpenUIForm returns,
    // and the success callback fails the test if it is reached.
    UIExtension::AwaitOpenUIForm(UIFormId::RemoveAdForm, {}, [&](UGuiForm&) { FAIL(); },
                                 [&](const std::string& m) { failure = m; });
    EXPECT_FALSE(failure.empty());  // refused at once: a Third dialog is showing
}

}  // namespace
}  // namespace game
