// The settings form and the small dialogs in each language the player can choose: each
// opens from its template without an error and shows no text whose key is missing. The
// pictures (test-output/dialogs/<Language>/<Form>.png) show whether the texts fit.

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DialogFormTestBase.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "framework/Language.h"
#include "game/data/SettingManager.h"
#include "game/home/ConfirmForm.h"
#include "game/home/MessageData.h"
#include "game/home/ScreenshotData.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The form data is kept as a function, not a value, so it is built when the stop is visited and
// its localized texts are looked up after the language switch. An empty function means the form
// opens without data. The name serves as both the trace label and the picture's file name.
struct DialogStop {
    UIFormId id;
    std::function<std::any()> data;
    const char* name;
};

class DialogFormTourTest : public testing::DialogFormTestBase,
                           public ::testing::WithParamInterface<framework::Language> {
protected:
    // The reload runs over several frames, so this steps until it ends or kFormFrames runs out,
    // then gives the screen time to settle. The closing assertion checks the language really in
    // use, which also catches a switch that did not take effect.
    void SwitchTo(framework::Language language) {
        SettingManager::Instance().ChangeLanguage(language);
        for (int i = 0; i < kFormFrames && SettingManager::Instance().IsReloading(); ++i)
            App().Step();
        App().StepSeconds(0.6f);
        ASSERT_EQ(GameEntry::Localization().GetLanguage(), language);
    }
    static fs::path ShotPath(framework::Language language, const std::string& name) {
        return fs::path(PICTAVO_TEST_OUTPUT_DIR) / "dialogs" / framework::ToString(language) /
               (name + ".png");
    }
    // Each offending text is a non-fatal failure, so one run lists them all with their node names
    // instead of stopping at the first.
    static void ExpectNoMissingText(engine::Node& root, const std::string& where) {
        for (engine::Text* text : root.GetComponentsInChildren<engine::Text>(false)) {
            EXPECT_EQ(text->GetText().find("<NoKey>"), std::string::npos)
                << where << ": " << text->GetNode().Name() << " shows '" << text->GetText() << "'";
        }
    }
    // The language folder is created first because the picture goes into a subfolder that may not
    // exist yet.
    void Save(framework::Language language, const std::string& name) {
        const fs::path file = ShotPath(language, name);
        fs::create_directories(file.parent_path());
        EXPECT_TRUE(engine::Screenshot::SaveFrame(file.string()));
    }
    // One full round for a form: open, wait, check texts, take the picture, report logged errors,
    // close. A form that never opens ends only this visit, and the caller's loop goes on to the
    // next stop.
    void Visit(framework::Language language, const DialogStop& stop) {
        const std::string where = std::string(framework::ToString(language)) + " " + stop.name;
        SCOPED_TRACE(where);
        // Capturing starts before the form is opened, so errors logged while its template loads
        // count too.
        engine::LogCapture log(engine::LogLevel::Error);
        // Calling an empty std::function throws, hence the test before the call.
        UIExtension::OpenUIForm(stop.id, stop.data ? stop.data() : std::any{});
        for (int i = 0; i < kFormFrames && !IsOpen(stop.id); ++i) App().Step();
        ASSERT_TRUE(IsOpen(stop.id));
        // Long enough for every fade and for the snapshot's bounce; short of the notice's end.
        App().StepSeconds(1.5f);
        if (UGuiForm* form = UIExtension::GetUIForm(stop.id))
            ExpectNoMissingText(form->GetNode(), where);
        Save(language, stop.name);
        for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;
        // Asked again because a form may have closed by itself during the wait. The half second
        // after it keeps a fading form out of the next stop's picture.
        if (IsOpen(stop.id)) UIExtension::CloseUIForm(stop.id);
        App().StepSeconds(0.5f);
    }
};

TEST_P(DialogFormTourTest, EveryDialogOpensWithAllItsTexts) {
    const framework::Language language = GetParam();
    GameForm& board = Start(2);
    // The snapshot form needs a real picture, so the sprite is borrowed from the board just
    // started and captured by value in that stop's lambda.
    const auto picture = board.Pic(1)->GetComponent<engine::Image>()->GetSprite();
    SwitchTo(language);
    // A failed assertion in SwitchTo returns only from there; without this check the tour would
    // run on in the wrong language.
    if (HasFatalFailure()) return;
    const std::vector<DialogStop> stops = {
        {UIFormId::SettingForm, {}, "SettingForm"},
        {UIFormId::FeedBackForm, {}, "FeedBackForm"},
        {UIFormId::RateForm, {}, "RateForm"},
        {UIFormId::RemoveAdForm, {}, "RemoveAdForm"},
        {UIFormId::MessageForm,
         [] {
             return std::any(MessageData{
                 Localized("TipsKey"), Localized("FeedBackErrorKey"), Localized("OkKey"), {}});
         },
         "MessageForm"},
        {UIFormId::MsgDialog, [] { return std::any(Localized("StageTipsKey")); }, "MsgDialog"},
        {UIFormId::NetErrorForm, {}, "NetErrorForm"},
        {UIFormId::LoadErrorForm, {}, "LoadErrorForm"},
        {UIFormId::ScreenshotForm,
         [picture] {
             return std::any(ScreenshotData{picture, "PictavoTour"});
         },
         "ScreenshotForm"},
    };
    for (const DialogStop& stop : stops) Visit(language, stop);

    // The built-in prompt, with the texts of the offline-start update prompt.
    engine::LogCapture log(engine::LogLevel::Error);
    // Unlike the message stop, which passes texts already localized, the prompt is given the keys
    // themselves.
    GameServiceLinks::Prompt prompt{
        "ResourceUpdateKey", "CheckVersion.Tips2", "UpdateKey", 0.0f, {}};
    GameServiceLinks::Current().ShowPrompt(prompt);
    App().StepFrames(2);
    // The prompt is not opened through a form id, so it is looked up by its node name under the UI
    // root after two frames.
    engine::Node* dialog = GameEntry::UIRoot()->Find(ConfirmForm::AssetName);
    ASSERT_NE(dialog, nullptr);
    ExpectNoMissingText(*dialog, "ConfirmForm");
    Save(language, "ConfirmForm");
    // Visit's captures end with each visit, so this one covers the prompt alone.
    EXPECT_TRUE(log.Lines().empty());
}

// Each language becomes a test of its own with a fresh boot, so none inherits another's language
// or open forms. The generator puts the language into the test name in place of an index.
INSTANTIATE_TEST_SUITE_P(Languages, DialogFormTourTest,
                         ::testing::Values(framework::Language::English,
                                           framework::Language::Japanese,
                                           framework::Language::Russian,
                                           framework::Language::ChineseSimplified),
                         [](const ::testing::TestParamInfo<framework::Language>& info) {
                             return std::string(framework::ToString(info.param));
                         });

}  // namespace
}  // namespace game
