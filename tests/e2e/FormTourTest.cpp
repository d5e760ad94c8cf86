/*
 * Takes the running game through its forms and checks each stop for missing dictionary texts and
 * logged errors, saving a picture on the way. Tour sets the route: a stage is started and the
 * language switched, then the two stop tables feed Visit, first over the board and then over the
 * home screen, and the theme page and the prompt follow. Visit opens a form, lets it run, checks
 * its texts, hands it to Shoot and closes it again. The order matters, because the snapshot dialog
 * at home shows a sprite that must be taken from the board before the board is left. The landscape
 * test runs the same tour with another output folder and an added check of the window's edges.
 */
#include <gtest/gtest.h>

#include "BoardTestBase.h"

#include <any>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Screenshot.h"
#include "engine/Text.h"
#include "framework/Language.h"
#include "framework/LocalizationComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/QKNotification.h"
#include "game/data/SettingManager.h"
#include "game/gameplay/GameForm.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/gameplay/ThemeFinData.h"
#include "game/gameplay/Vector3.h"
#include "game/home/ConfirmForm.h"
#include "game/home/HomeForm.h"
#include "game/home/MessageData.h"
#include "game/home/ScreenshotData.h"
#include "game/home/ThemePage.h"
#include "game/player/LevelData.h"
#include "game/player/PlayerService.h"
#include "game/ui/CommonFormFade.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIUtils.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// One form of the tour: how to open it and what it is called in the pictures.
struct TourStop {
    // Visit uses the id to open the form, to wait for it and to close it.
    UIFormId id;
    // A function rather than a value, so the data is built when the stop is visited, with the
    // language and tables of that moment. An empty function opens the form with an empty std::any.
    std::function<std::any()> data;
    // Also the file name of the picture, so two stops of one tour must not share a name or they
    // would write to the same path.
    const char* name;
};

// Walks every form in each language the player can choose: the results over a stage in
// play, then the home screen and the dialogs over it. Each must open from its template
// without an error and show no text whose key is missing from that language's dictionary.
// The pictures it writes (test-output/forms/<Language>/<Form>.png) are the ones in the
// documentation (tools/screenshots copies them there).
class FormTourTest : public testing::BoardTestBase,
                     public ::testing::WithParamInterface<framework::Language> {
protected:
    void SetUp() override {
        BootToEmptyBoard("pictavo-tour-");
        // A failed ASSERT inside BootToEmptyBoard leaves only that helper, so the failure has to
        // be asked for here before the game is used.
        if (HasFatalFailure()) return;
        // The links are shared state beyond this fixture. The copy is made after the boot and
        // before the two replacements below, so TearDown can put back what the boot left.
        m_Saved = GameServiceLinks::Current();
        // Ads are never answered here: each form is seen as it first appears.
        GameServiceLinks::Current().ShowAdToConfig = [](AdsType, const std::string&,
                                                        std::function<void(CallBackStatus)>) {};
        GameServiceLinks::Current().OnEvent = [](int) {};
    }
    // The order counts: the links go back first, then the game is destroyed, and the data folder
    // is deleted last so that it still exists while the game shuts down.
    void TearDown() override {
        GameServiceLinks::Current() = m_Saved;
        m_Game.reset();
        CommonFormFade::Reset();
        fs::remove_all(m_Dir);
    }

    // Switches through the settings, as the reload takes several frames. The wait is bounded by
    // kFormFrames, so a reload that hangs ends in the assertion instead of an endless loop. A
    // failure returns from this helper only, and the caller must test HasFatalFailure.
    void SwitchTo(framework::Language language) {
        SettingManager::Instance().ChangeLanguage(language);
        for (int i = 0; i < kFormFrames && SettingManager::Instance().IsReloading(); ++i)
            App().Step();
        App().StepSeconds(0.6f);
        ASSERT_EQ(GameEntry::Localization().GetLanguage(), language);
    }

    // Builds output folder, m_Folder, language, name: with the default folder, "GameForm" ends up
    // in forms/<language>/GameForm.png.
    fs::path ShotPath(framework::Language language, const std::string& name) const {
        return fs::path(PICTAVO_TEST_OUTPUT_DIR) / m_Folder / framework::ToString(language) /
               (name + ".png");
    }

    // Every text shown inside the form came from the dictionary.
    static void ExpectNoMissingText(engine::Node& root, const std::string& where) {
        for (engine::Text* text : root.GetComponentsInChildren<engine::Text>(false)) {
            // The marker is searched for anywhere in the text, so a missing key inside a longer
            // composed text counts too. EXPECT lets the loop go on and report every bad text of
            // the form at once.
            EXPECT_EQ(text->GetText().find("<NoKey>"), std::string::npos)
                << where << ": " << text->GetNode().Name() << " shows '" << text->GetText() << "'";
        }
    }

    // Opens one form, lets it settle, checks and photographs it, then closes it so that the next
    // stop does not appear on top of it. A form that does not open ends this visit but not the
    // loop in Tour; the next HasFatalFailure check there stops the tour.
    void Visit(framework::Language language, const TourStop& stop) {
        const std::string where = std::string(framework::ToString(language)) + " " + stop.name;
        SCOPED_TRACE(where);
        // Set up before the form is opened, so errors logged while it loads are caught as well.
        engine::LogCapture log(engine::LogLevel::Error);
        UIExtension::OpenUIForm(stop.id, stop.data ? stop.data() : std::any{});
        // The form may need several frames to appear; the bound turns one that stays away into a
        // failed assertion.
        for (int i = 0; i < kFormFrames && !UIExtension::HasUIForm(stop.id); ++i) App().Step();
        ASSERT_TRUE(UIExtension::HasUIForm(stop.id));
        App().StepSeconds(1.8f);
        // The form can be gone again after the wait, so the pointer is tested before its node is
        // used.
        if (UGuiForm* form = UIExtension::GetUIForm(stop.id); form != nullptr) {
            ExpectNoMissingText(form->GetNode(), where);
        }
        Shoot(language, stop.name);
        // Each captured error becomes a failure of its own, with the log text as the message and
        // the language and form from the trace above.
        for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;
        if (UIExtension::HasUIForm(stop.id)) UIExtension::CloseUIForm(stop.id);
        App().StepSeconds(0.5f);
    }

    void Shoot(framework::Language language, const std::string& name) {
        const fs::path file = ShotPath(language, name);
        fs::create_directories(file.parent_path());
        // One captured frame serves both the file and the edge check, so a reported bar can be
        // seen in the saved picture.
        const engine::PixelBuffer frame = engine::Screenshot::CaptureFrame();
        EXPECT_TRUE(frame.SavePng(file.string()));
        if (m_CheckEdges) ExpectNoBars(frame, name);
    }
    // Neither side of the window shows the clear colour from top to bottom.
    static void ExpectNoBars(const engine::PixelBuffer& frame, const std::string& name) {
        const engine::Color clear = engine::App::Current()->Config().clearColor;
        // Looks at the outermost pixel columns only: 0 and 1919 in a frame 1920 wide.
        for (const int x : {0, frame.width - 1}) {
            int bare = 0;
            for (int y = 0; y < frame.height; ++y) {
                const engine::Color c = frame.At(x, y);
                // The differences of the three colour channels are added up, so a pixel counts as
                // bare when they come to less than 0.01 together. Alpha is not compared.
                if (std::abs(c.r - clear.r) + std::abs(c.g - clear.g) + std::abs(c.b - clear.b) < 0.01f) {
                    ++bare;
                }
            }
            // Some clear colour at the edge is accepted, but not half a column: with 1080 rows,
            // 539 bare pixels pass and 540 fail.
            EXPECT_LT(bare, frame.height / 2) << name << ": a bar of the clear colour at x " << x;
        }
    }

    // Leaves the stage and waits in two steps, first for the home form with its layout done, then
    // for the loading screen to go. Both waits are bounded, and only a missing home form is a
    // fatal failure.
    void GoHome() {
        GameService::Instance().BackToHome();
        for (int i = 0; i < kFormFrames && (Home() == nullptr || !Home()->LayoutDone()); ++i)
            App().Step();
        ASSERT_NE(Home(), nullptr);
        for (int i = 0; i < kLoadFrames && LoadingScreenShowing(); ++i) App().Step();
        App().StepSeconds(1.0f);
    }
    // Gives null while the home form is not open, because dynamic_cast passes a null pointer
    // through. GoHome relies on that while it waits.
    HomeForm* Home() const {
        return dynamic_cast<HomeForm*>(UIExtension::GetUIForm(UIFormId::HomeForm));
    }
    // The notification carries nothing but its two ids, so the style filter and the wanted page
    // are stored in GameService before it is pushed.
    void ShowThemePage(const std::vector<ThemeStyle>& styles) {
        GameService& service = GameService::Instance();
        service.SetStyleFilter(styles);
        service.curHomeNode = HomeNode::Theme;
        QKNotification::Push(this, Constant::Notification::EventId_Home,
                             Constant::Notification::Home_ChangeHomeNode);
        App().StepFrames(3);
        ASSERT_NE(Home(), nullptr);
        ASSERT_NE(Home()->Theme(), nullptr);
        ASSERT_TRUE(Home()->Theme()->GetNode().ActiveInHierarchy());
        // The album covers load on a worker thread.
        for (int i = 0;
             i < kLoadFrames && !UIUtils::HasAtlas(GameService::GetALLThemeCoverAtlasName()); ++i)
            App().Step();
        App().StepSeconds(0.5f);
    }

    // Defined further down, because it needs the stop tables that follow the class.
    void Tour(framework::Language language);

    // The links as they were after the boot, put back in TearDown.
    GameServiceLinks m_Saved;
    // Folder below the test output. It must be set before the first Shoot, which reads it through
    // ShotPath.
    const char* m_Folder = "forms";
    // Makes Shoot run ExpectNoBars as well; off for the runs by language.
    bool m_CheckEdges = false;
};

// Reads the language in force at the moment of the call, which is why the stops call it inside
// their data functions.
std::string Localized(const std::string& key) {
    return GameEntry::Localization().GetString(key);
}

// The forms seen over a stage in play.
std::vector<TourStop> BoardStops() {
    return {
        {UIFormId::StageSuccessForm, {}, "StageSuccessForm"},
        {UIFormId::FailForm, {}, "FailForm"},
        {UIFormId::LoseForm, {}, "LoseForm"},
        {UIFormId::QuitForm, {}, "QuitForm"},
        {UIFormId::DailySuccessForm, {}, "DailySuccessForm"},
        {UIFormId::ThemeFinForm,
         [] {
             // Uses the background of stage 2, the stage that Tour has in play.
             return std::any(ThemeFinData{1, 2, "GameStage_2/" + GameService::GetStageBgName(2)});
         },
         "ThemeFinForm"},
        {UIFormId::TipsForm, {}, "TipsForm"},
        {UIFormId::IntIncentiveForm, {}, "IntIncentiveForm"},
        {UIFormId::LevelEvaluateForm, {}, "LevelEvaluateForm"},
        {UIFormId::RepeatPlayForm, [] { return std::any(LevelData(0, 2)); }, "RepeatPlayForm"},
        {UIFormId::RepeatPlayNoScoreForm, [] { return std::any(LevelData(0, 2)); },
         "RepeatPlayNoScoreForm"},
    };
}

// Albums of the theme table the tour shows: the first free one and a locked one.
constexpr int kFreeAlbum = 0;
constexpr int kLockedAlbum = 9;

// Returns a copy. An id that is not in the table gives a default entry, so the form still receives
// data of the type it is opened with.
ThemeAtlasData Album(int id) {
    const ThemeAtlasData* album = GameService::Instance().GetThemeData(id);
    return album != nullptr ? *album : ThemeAtlasData{};
}

// The dialogs seen over the home screen; `picture` is the stage picture a snapshot shows.
std::vector<TourStop> HomeStops(std::shared_ptr<engine::Sprite> picture) {
    return {
        {UIFormId::SettingForm, {}, "SettingForm"},
        {UIFormId::LanguageForm, {}, "LanguageForm"},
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
        {UIFormId::ResManageFrom, {}, "ResManageFrom"},
        {UIFormId::ThemeAtlasForm, [] { return std::any(Album(kFreeAlbum)); }, "ThemeAtlasForm"},
        {UIFormId::UnlockAtlasForm, [] { return std::any(Album(kLockedAlbum)); },
         "UnlockAtlasForm"},
        {UIFormId::UnlockAtlasAdsForm, [] { return std::any(Album(kLockedAlbum)); },
         "UnlockAtlasAdsForm"},
        {UIFormId::AwardsForm, {}, "AwardsForm"},
        {UIFormId::GetCupForm, [] { return std::any(Vector3{540, 1500, 0}); }, "GetCupForm"},
        {UIFormId::ScreenshotForm,
         [picture] {
             // The lambda owns a share of the sprite, which keeps it alive after the board it came
             // from has closed.
             return std::any(ScreenshotData{picture, "PictavoTour"});
         },
         "ScreenshotForm"},
    };
}

void FormTourTest::Tour(framework::Language language) {
    Start(2);
    App().StepSeconds(1.0f);
    // The language changes while the board is open, so the check of GameForm below also covers
    // texts that were first set in the earlier language.
    SwitchTo(language);
    if (HasFatalFailure()) return;
    ExpectNoMissingText(Board()->GetNode(), "GameForm");
    Shoot(language, "GameForm");
    for (const TourStop& stop : BoardStops()) Visit(language, stop);
    // Taken while the board still exists; after GoHome there is no board to ask.
    const auto picture = Board()->Pic(1)->GetComponent<engine::Image>()->GetSprite();

    GoHome();
    if (HasFatalFailure()) return;
    ExpectNoMissingText(Home()->GetNode(), "HomeForm");
    Shoot(language, "HomeForm");
    // The daily page: the calendar of the current month.
    Home()->OnMenuClick(0);
    App().StepSeconds(1.0f);
    ExpectNoMissingText(Home()->GetNode(), "HomeForm daily page");
    Shoot(language, "HomeDailyPage");
    // Leaves the daily page again, so that the dialogs are not photographed over the calendar.
    Home()->OnMenuClick(1);
    App().StepSeconds(0.5f);
    for (const TourStop& stop : HomeStops(picture)) Visit(language, stop);

    // The theme page with two styles chosen, and its filter panel.
    ShowThemePage({ThemeStyle::Style5, ThemeStyle::Style6});
    if (HasFatalFailure()) return;
    ExpectNoMissingText(Home()->GetNode(), "ThemePage");
    Shoot(language, "HomeForm_Theme");
    Home()->Theme()->OnFilterClick();
    App().StepSeconds(0.5f);
    ExpectNoMissingText(Home()->GetNode(), "ThemeFilter");
    Shoot(language, "HomeForm_ThemeFilter");
    // Closes the filter panel before the prompt is shown and photographed.
    Home()->Theme()->OnFilterCancel();

    // The built-in prompt, with the texts of the offline-start update prompt.
    engine::LogCapture log(engine::LogLevel::Error);
    // The prompt is given dictionary keys, not finished texts as MessageData is above.
    GameServiceLinks::Prompt prompt{
        "ResourceUpdateKey", "CheckVersion.Tips2", "UpdateKey", 0.0f, {}};
    GameServiceLinks::Current().ShowPrompt(prompt);
    App().StepSeconds(0.5f);
    // The prompt is opened through the links and not by a UIFormId, so it is looked up by node
    // name under the UI root.
    engine::Node* dialog = GameEntry::UIRoot()->Find(ConfirmForm::AssetName);
    ASSERT_NE(dialog, nullptr);
    ExpectNoMissingText(*dialog, "ConfirmForm");
    Shoot(language, "ConfirmForm");
    EXPECT_TRUE(log.Lines().empty());
}

// One language per run, so the four walk side by side.
TEST_P(FormTourTest, EveryFormOpensWithAllItsTexts) { Tour(GetParam()); }

// The same tour in a wide desktop window: every screen and dialog reaches both sides.
class FormTourLandscapeTest : public FormTourTest {};

// Runs on a fixture that has a parameter interface but no parameter, so GetParam must not be
// called here and the language is passed directly. The two members are set before Tour, since
// Shoot reads them from the first picture on.
TEST_F(FormTourLandscapeTest, EveryFormFillsAWideWindow) {
    m_Folder = "forms_landscape";
    m_CheckEdges = true;
    App().SetWindowSize(1920, 1080);
    App().StepFrames(2);
    Tour(framework::Language::English);
}

// The language name becomes the last part of the test name. GoogleTest wants these names unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Languages, FormTourTest,
                         ::testing::Values(framework::Language::English,
                                           framework::Language::Japanese,
                                           framework::Language::Russian,
                                           framework::Language::ChineseSimplified),
                         [](const ::testing::TestParamInfo<framework::Language>& info) {
                             return std::string(framework::ToString(info.param));
                         });

}  // namespace
}  // namespace game
