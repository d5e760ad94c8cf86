// The language page in the real game, headless: it lists the four languages with the one in
// use marked, picking another switches the texts of every open form at once and is
// remembered over a restart, picking the one in use does nothing, and closing it lets the
// home screen refresh. Screenshots of the page in each language go to the test output.

#include <gtest/gtest.h>

#include "BoardTestBase.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Screenshot.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "framework/Language.h"
#include "framework/LocalizationComponent.h"
#include "framework/SettingComponent.h"
#include "game/app/Constant.h"
#include "game/app/QKEventArgs.h"
#include "game/app/QKNotification.h"
#include "game/data/SettingManager.h"
#include "game/home/LanguageForm.h"
#include "game/home/LanguageForms.h"
#include "game/ui/CommonFormFade.h"
#include "game/ui/ScrollList.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using framework::Language;
using N = Constant::Notification;

// Each test boots a headless game, opens forms by id through Open and drives them with simulated
// taps and keys, stepping frames by hand because nothing advances between steps. Checks then
// compare what the rows and labels show with the localization and setting components, while
// m_Posted collects the home notifications that closing the page sends.
class LanguageFormTest : public testing::BoardTestBase {
protected:
    // Upper bound on the frames Open waits for a form, so a form that never appears fails the test
    // instead of hanging it.
    static constexpr int kFormFrames = 600;

    void SetUp() override {
        BootToEmptyBoard("pictavo-language-");
        // A fatal assertion inside BootToEmptyBoard only returns from that function, so the
        // failure has to be checked here before the game is used.
        if (HasFatalFailure()) return;
        LanguageForms::Register();
        // The key is built from this fixture, and TearDown builds the same key to remove exactly
        // this handler.
        QKNotification::SubscribeNotification(
            N::EventId_Home, QKNotification::Key(this),
            [this](const void*, const framework::GameEventArgs& e) {
                if (const auto* args = QKEventArgs::IsExactly(e))
                    m_Posted.push_back(args->EventType);
            });
    }

    void TearDown() override {
        // Must come before the game is reset: the handler captures this fixture, and unsubscribing
        // needs a living core. The check covers a boot that failed before there was one.
        if (GameEntry::HasCore())
            QKNotification::UnsubscribeNotification(N::EventId_Home, QKNotification::Key(this));
        m_Game.reset();
        CommonFormFade::Reset();
        fs::remove_all(m_Dir);
    }

    // Opens a form and returns it once it exists. It throws because gtest's ASSERT macros need a
    // void function and there is no reference to return on failure. A form of another type than T
    // also ends in the throw, as Get then yields null.
    template <typename T>
    T& Open(UIFormId id) {
        UIExtension::OpenUIForm(id);
        for (int i = 0; i < kFormFrames && Get<T>(id) == nullptr; ++i) App().Step();
        if (Get<T>(id) == nullptr)
            throw std::runtime_error("form " + ToString(id) + " did not open");
        // Gives the opening fade time to run before a test taps the form.
        App().StepSeconds(0.4f);
        return *Get<T>(id);
    }
    template <typename T>
    static T* Get(UIFormId id) {
        return dynamic_cast<T*>(UIExtension::GetUIForm(id));
    }

    // Finds a row by node name, which is its index as text, so row 2 is the active item named "2".
    // Inactive items are passed over; null means no such row, which Tap and ExpectRows both assert
    // on.
    engine::Node* Row(LanguageForm& form, int index) {
        for (engine::Node* item : form.scrollList->Items())
            if (item->ActiveSelf() && item->Name() == std::to_string(index)) return item;
        return nullptr;
    }
    void Tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const auto& rect = node->Transform();
        App().Tap(rect.LocalToWorld(rect.GetRect().Center()));
    }
    // Steps until a language switch has been read and announced.
    void SettleSwitch() {
        // Ends at once when no reload is running. Running out of frames is not reported here; the
        // caller's checks on language and texts would show it.
        for (int i = 0; i < kLoadFrames && SettingManager::Instance().IsReloading(); ++i)
            App().Step();
        App().StepSeconds(0.6f);
    }
    // A missing node or text component gives a marker string with the path, so a failed comparison
    // names what was not found.
    static std::string TextAt(UGuiForm& form, const std::string& path) {
        engine::Node* node = form.GetNode().Find(path);
        auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<no text at " + path + ">";
    }
    static std::string Localized(const std::string& key) {
        return GameEntry::Localization().GetString(key);
    }
    static std::string Sprite(engine::Node* node) {
        auto* image = node ? node->GetComponent<engine::Image>() : nullptr;
        return image && image->GetSprite() ? image->GetSprite()->Name() : std::string();
    }

    // The rows show the four languages by their own names, `current` marked.
    void ExpectRows(LanguageForm& form, int current) {
        // Indexed by row, in the same order as the languages in the switching test.
        const std::vector<std::string> names{"English", "日本語", "Русский", "简体中文"};
        for (int i = 0; i < 4; ++i) {
            engine::Node* row = Row(form, i);
            ASSERT_NE(row, nullptr) << i;
            EXPECT_EQ(TextAt(form, "Panel/List/Content/" + std::to_string(i) + "/Title"), names[i]);
            EXPECT_EQ(row->Find("Icon")->ActiveSelf(), i == current) << i;
            EXPECT_EQ(Sprite(row), i == current ? "ui_Common_btn_2" : "ui_Common_btn_4") << i;
        }
    }

    void Shot(Language language) {
        const fs::path dir = PICTAVO_TEST_OUTPUT_DIR;
        fs::create_directories(dir);
        EXPECT_TRUE(engine::Screenshot::SaveFrame(
            (dir / (std::string("language_form_") + framework::ToString(language) + ".png"))
                .string()));
    }

    // Event types in order of arrival, kept for the whole test, so counts taken from it are
    // cumulative.
    std::vector<std::string> m_Posted;
};

TEST_F(LanguageFormTest, PickingALanguageSwitchesOpenFormsAndSurvivesARestart) {
    // Opened first so that it lies under the language page; it shows that a switch also reaches a
    // form the player is not touching.
    auto& below = Open<UGuiForm>(UIFormId::SettingForm);
    auto& form = Open<LanguageForm>(UIFormId::LanguageForm);
    ASSERT_NE(form.scrollList, nullptr);
    EXPECT_EQ(form.scrollList->ChildCount(), 4);
    ExpectRows(form, 0);
    const std::string englishTitle = TextAt(form, "Panel/Ribbon/Title");
    const std::string englishBelow = TextAt(below, "Panel/Ribbon/Title");
    EXPECT_EQ(englishTitle, Localized("LanguageKey"));
    Shot(Language::English);

    const std::vector<Language> order{Language::English, Language::Japanese, Language::Russian,
                                      Language::ChineseSimplified};
    // Rows 2, 3, 1 are Russian, Simplified Chinese and Japanese. No pick repeats the language in
    // use, and Japanese comes last because the restart below expects it.
    for (int pick : {2, 3, 1}) {
        SCOPED_TRACE(framework::ToString(order[pick]));
        Tap(Row(form, pick));
        SettleSwitch();
        EXPECT_EQ(GameEntry::Localization().GetLanguage(), order[pick]);
        EXPECT_EQ(GameEntry::Setting().GetString(Constant::Setting::Language),
                  framework::ToString(order[pick]));
        ExpectRows(form, pick);
        EXPECT_EQ(TextAt(form, "Panel/Ribbon/Title"), Localized("LanguageKey"));
        // Localized follows the current language, so the equality alone would also hold if nothing
        // had switched; differing from the English text rules that out.
        EXPECT_NE(TextAt(form, "Panel/Ribbon/Title"), englishTitle);
        EXPECT_EQ(TextAt(below, "Panel/Ribbon/Title"), Localized("SettingKey"));
        EXPECT_EQ(TextAt(below, "Panel/LanguageBtn/Label"), Localized("LanguageKey"));
        EXPECT_NE(TextAt(below, "Panel/Ribbon/Title"), englishBelow);
        Shot(order[pick]);
    }
    ASSERT_EQ(GameEntry::Localization().GetLanguage(), Language::Japanese);

    // A new start of the game comes up in the chosen language.
    const fs::path data = m_Dir / "data";
    // The old game goes before the new one is built on the same data directory, which stays on
    // disk until TearDown. The form references above belong to the old game and must not be used
    // from here on.
    m_Game.reset();
    GameOptions options;
    options.headless = true;
    options.dataDir = data;
    options.resourceDir = fs::path(PICTAVO_CONTENT_DIR) / "resources";
    options.contentDir = PICTAVO_CONTENT_DIR;
    m_Game = std::make_unique<GameApplication>(options);
    ASSERT_TRUE(m_Game->Init());
    for (int i = 0; i < kLoadFrames && !InMain(); ++i) App().Step();
    ASSERT_TRUE(InMain());
    EXPECT_EQ(GameEntry::Localization().GetLanguage(), Language::Japanese);
    EXPECT_EQ(GameEntry::Setting().GetString(Constant::Setting::Language), "Japanese");
}

TEST_F(LanguageFormTest, PickingTheLanguageInUseDoesNothing) {
    auto& form = Open<LanguageForm>(UIFormId::LanguageForm);
    // Read before the tap, so the test needs no assumption about what a fresh player has stored.
    const std::string stored = GameEntry::Setting().GetString(Constant::Setting::Language);
    Tap(Row(form, 0));
    // Checked before any further step, since a reload that had begun could be over by the time
    // frames have run.
    EXPECT_FALSE(SettingManager::Instance().IsReloading());
    App().StepSeconds(0.6f);
    EXPECT_EQ(GameEntry::Localization().GetLanguage(), Language::English);
    EXPECT_EQ(GameEntry::Setting().GetString(Constant::Setting::Language), stored);
    ExpectRows(form, 0);
}

TEST_F(LanguageFormTest, CloseButtonAndBackKeyFadeOutAndLetTheHomeScreenRefresh) {
    const auto refreshes = [this] {
        return std::count(m_Posted.begin(), m_Posted.end(), std::string(N::Home_RefreshThemeList));
    };
    auto& form = Open<LanguageForm>(UIFormId::LanguageForm);
    Tap(form.GetNode().Find("Panel/CloseBtn"));
    EXPECT_TRUE(UIExtension::HasUIForm(UIFormId::LanguageForm));  // still fading
    App().StepSeconds(0.5f);
    EXPECT_FALSE(UIExtension::HasUIForm(UIFormId::LanguageForm));
    EXPECT_EQ(refreshes(), 1);

    // Over the settings page the back key closes the language page only.
    Open<UGuiForm>(UIFormId::SettingForm);
    Open<LanguageForm>(UIFormId::LanguageForm);
    // The key is held for one step so that a frame sees it pressed before the release.
    App().Input().InjectKey(engine::Key::Escape, true);
    App().Step();
    App().Input().InjectKey(engine::Key::Escape, false);
    App().StepSeconds(0.5f);
    EXPECT_FALSE(UIExtension::HasUIForm(UIFormId::LanguageForm));
    EXPECT_TRUE(UIExtension::HasUIForm(UIFormId::SettingForm));
    // Cumulative: one refresh from the close button and one from the back key.
    EXPECT_EQ(refreshes(), 2);
}

}  // namespace
}  // namespace game
