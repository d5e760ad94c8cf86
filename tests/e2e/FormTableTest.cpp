#include <gtest/gtest.h>

#include "BoardTestBase.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/JsonRead.h"
#include "engine/Log.h"
#include "framework/DataTable.h"
#include "framework/DataTableComponent.h"
#include "framework/EventSystem.h"
#include "framework/OpenUIFormFailureEventArgs.h"
#include "framework/OpenUIFormSuccessEventArgs.h"
#include "framework/ResourceComponent.h"
#include "framework/UIComponent.h"
#include "game/app/GameEntry.h"
#include "game/data/QKUIFormInfo.h"
#include "game/ui/UIExtension.h"

namespace game {
namespace {

// Rows of the form table whose forms are not built yet. A form leaves this list when it
// arrives: the test fails for a listed form that has become complete.
const std::set<std::string> kStillToCome = {
    "ClearConfirmForm",
};

// The logic class a form template names, or empty.
std::string TemplateLogic(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    nlohmann::json root;
    std::string error;
    if (!engine::JsonRead::Parse(text, root, error) || !root.is_object()) return {};
    const auto logic = root.find("logic");
    return logic != root.end() && logic->is_string() ? logic->get<std::string>() : std::string();
}

class FormTableTest : public testing::BoardTestBase {
protected:
    void TearDown() override { ShutDownGame(); }

    int m_Opened = 0;  // serial id of the last form opened
    int m_Failed = 0;  // and of the last that failed to open
};

// Every row of the form table: a template in the shipped tree, a registered logic for the
// class it names, and a form that opens with every binding resolved.
TEST_F(FormTableTest, EveryRowHasATemplateALogicAndBindingsThatResolve) {
    BootToEmptyBoard("pictavo-formtable-");
    ASSERT_FALSE(HasFatalFailure());
    static int key = 0;
    auto& events = GameEntry::Event();
    events.Subscribe(framework::OpenUIFormSuccessEventArgs::EventId, {&key, 1},
                     [this](const void*, const framework::GameEventArgs& e) {
                         m_Opened =
                             static_cast<const framework::OpenUIFormSuccessEventArgs&>(e).SerialId;
                     });
    events.Subscribe(framework::OpenUIFormFailureEventArgs::EventId, {&key, 2},
                     [this](const void*, const framework::GameEventArgs& e) {
                         m_Failed =
                             static_cast<const framework::OpenUIFormFailureEventArgs&>(e).SerialId;
                     });
    const auto* table = GameEntry::DataTable().GetDataTable<QKUIFormInfo>();
    ASSERT_NE(table, nullptr);
    const auto rows = table->GetAllDataRows();
    ASSERT_FALSE(rows.empty());
    std::set<std::string> seen;
    for (const QKUIFormInfo* row : rows) {
        const std::string name = row->AssetName;
        SCOPED_TRACE(name);
        seen.insert(name);
        const std::string asset = UIExtensionBase::AssetPath(*row);
        const auto file = GameEntry::Resource().ResolveAsset(asset);
        const std::string logic = file ? TemplateLogic(*file) : std::string();
        const bool complete = file && !logic.empty() && GameEntry::UI().HasUIFormLogic(logic);
        if (kStillToCome.count(name) != 0) {
            EXPECT_FALSE(complete)
                << name << " is built now: take it off the list of forms to come";
            continue;
        }
        ASSERT_TRUE(file.has_value()) << "no template at " << asset;
        ASSERT_FALSE(logic.empty()) << asset << " names no logic class";
        ASSERT_TRUE(GameEntry::UI().HasUIFormLogic(logic)) << "no logic registered as " << logic;

        engine::LogCapture errors(engine::LogLevel::Error);
        const std::optional<int> serialId = UIExtension::OpenUIForm(row->Id());
        ASSERT_TRUE(serialId.has_value()) << name << " was refused";
        m_Opened = m_Failed = 0;
        for (int i = 0; i < kFormFrames && m_Opened != *serialId && m_Failed != *serialId; ++i)
            App().Step();
        // Forms opened without their data may close again at once; they did open.
        EXPECT_EQ(m_Opened, *serialId) << name << " did not open";
        App().StepFrames(3);
        for (const auto& line : errors.Lines())
            EXPECT_EQ(line.text.find(": binding '"), std::string::npos) << line.text;
        const auto id = static_cast<UIFormId>(row->Id());
        if (UIExtension::HasUIForm(id)) UIExtension::CloseUIForm(id);
        App().StepFrames(3);
    }
    for (const std::string& name : kStillToCome)
        EXPECT_EQ(seen.count(name), 1u) << name << " is no row of the form table";
}

}  // namespace
}  // namespace game
