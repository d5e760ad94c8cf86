// The settings form, the feedback form with its developer commands, the rating prompt and
// the remove-ads offer, driven through their buttons in the running game.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DialogFormTestBase.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Sprite.h"
#include "framework/SettingComponent.h"
#include "game/app/QKConstant.h"
#include "game/home/FeedBackForm.h"
#include "game/home/MessageForm.h"
#include "game/home/RateForm.h"
#include "game/home/RemoveAdForm.h"
#include "game/home/ResourceManageForm.h"
#include "game/home/SettingForm.h"
#include "game/platform/PlatformComponent.h"
#include "game/platform/PlatformInterface.h"
#include "game/platform/QKPayData.h"
#include "game/ui/SoundExtension.h"

namespace game {
namespace {

// The desktop bridge, except that purchases wait for the test's answer and native actions
// are recorded.
class ScriptedBridge : public PlatformInterface {
public:
    explicit ScriptedBridge(std::vector<std::string>& actions)
        : PlatformInterface(PlatformComponentBase::ReceiverName), m_Actions(actions) {}
    void ToPay(int payId, int payType) override {
        m_Actions.push_back("ToPay " + std::to_string(payId) + " " + std::to_string(payType));
    }
    // Only the review and privacy actions; analytics and logs pass through here too.
    void CustomMethod(const std::string& eventName, const std::string& param) override {
        if (eventName == QKConstant::ActionName::GotoReview ||
            eventName == QKConstant::ActionName::PrivacyPolicy)
            m_Actions.push_back(eventName + " " + param);
    }

private:
    std::vector<std::string>& m_Actions;
};

class DialogFormSettingsTest : public testing::DialogFormTestBase {
protected:
    framework::SettingComponent& Setting() { return GameEntry::Setting(); }

    void InstallBridge() {
        GameEntry::GamePlatform().SetBridge(std::make_unique<ScriptedBridge>(m_Actions));
    }
    // The store's answer to the waiting purchase.
    void AnswerPurchase(CallBackStatus status) {
        QKPayData pay;
        pay.mPayId = Constant::Player::RemoveAdId;
        pay.mStatus = status;
        GameEntry::GamePlatform().HandleNativeMessage("PaymentReturnData", pay.ToJson());
        App().StepFrames(3);
    }
    void TypeFeedback(FeedBackForm& form, const std::string& text) {
        ASSERT_NE(form.mInputField, nullptr);
        form.mInputField->SetText(text);
        App().StepFrames(1);
    }

    std::vector<std::string> m_Actions;
};

TEST_F(DialogFormSettingsTest, SwitchesShowTheDefaultsThenStoreAndReportEachChange) {
    InstallBridge();
    auto& form = Open<SettingForm>(UIFormId::SettingForm);
    // Nothing stored yet: music is off until the player turns it on, sound and vibration on.
    EXPECT_TRUE(form.isMusicMuted);
    EXPECT_FALSE(form.isSoundMuted);
    EXPECT_TRUE(form.isVibOn);
    EXPECT_TRUE(Active(form, "Panel/MusicBtn/Icon/Muted"));
    EXPECT_FALSE(Active(form, "Panel/SoundBtn/Icon/Muted"));
    EXPECT_FALSE(Active(form, "Panel/VibrationBtn/Icon/Muted"));
    EXPECT_EQ(TextAt(form, "Panel/MusicBtn/Label"), "Music");
    const std::string version = TextAt(form, "Panel/VersionText");
    EXPECT_EQ(version.rfind("gv:" + GameEntry::GamePlatform().VerName + " rv:", 0), 0u) << version;
    EXPECT_GT(version.size(),
              std::string("gv: rv:").size() + GameEntry::GamePlatform().VerName.size());
    Shot("dialog_settings");

    struct Step {
        const char* button;
        const char* icon;
        int event;
        bool iconShown;
    };
    // Each switch twice: on the first tap it flips, on the second it returns.
    const Step steps[] = {
        {"Panel/MusicBtn", "Panel/MusicBtn/Icon/Muted", 108, false},
        {"Panel/MusicBtn", "Panel/MusicBtn/Icon/Muted", 109, true},
        {"Panel/SoundBtn", "Panel/SoundBtn/Icon/Muted", 111, true},
        {"Panel/SoundBtn", "Panel/SoundBtn/Icon/Muted", 110, false},
        {"Panel/VibrationBtn", "Panel/VibrationBtn/Icon/Muted", 113, true},
        {"Panel/VibrationBtn", "Panel/VibrationBtn/Icon/Muted", 112, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.button) + " -> " + std::to_string(step.event));
        m_Events.clear();
        TapAt(form, step.button);
        App().StepFrames(2);
        EXPECT_EQ(m_Events, std::vector<int>{step.event});
        EXPECT_EQ(Active(form, step.icon), step.iconShown);
        if (step.event == 108) {
            // Music on away from the home screen: the board's track.
            EXPECT_FALSE(Setting().GetBool(Constant::Setting::MusicMuted, true));
            EXPECT_EQ(SoundExtension::CurrentMusicId(), DialogForms::MusicGame);
            EXPECT_TRUE(SoundExtension::IsPlayingMusic());
        }
        if (step.event == 109) {
            EXPECT_TRUE(Setting().GetBool(Constant::Setting::MusicMuted, false));
            EXPECT_FALSE(SoundExtension::IsPlayingMusic());
        }
        if (step.event == 111) {
            EXPECT_TRUE(Setting().GetBool(Constant::Setting::SoundMuted, false));
            EXPECT_TRUE(SoundExtension::IsMuted(SoundExtension::SoundGroupName));
        }
        if (step.event == 113) {
            EXPECT_FALSE(Setting().GetBool(Constant::Setting::Vibrate, true));
        }
        if (step.event == 112) {
            EXPECT_TRUE(Setting().GetBool(Constant::Setting::Vibrate, false));
        }
    }

    // The outline switch is off until asked for and is stored at once.
    EXPECT_EQ(TextAt(form, "Panel/OutlineBtn/Label"),
              "Show difference outlines in a high-contrast colour");
    const auto outlineShown = [&] {
        auto* image = form.GetNode().Find("Panel/OutlineBtn/Switch")->GetComponent<engine::Image>();
        return image->GetSprite() && image->GetSprite()->Name() == "ui_Setting_toggle_on";
    };
    EXPECT_FALSE(form.isOutlineOn);
    EXPECT_FALSE(outlineShown());
    TapAt(form, "Panel/OutlineBtn");
    App().StepFrames(2);
    EXPECT_TRUE(outlineShown());
    EXPECT_TRUE(Setting().GetBool(Constant::Setting::HighContrastOutlines, false));

    // The storage page opens over the settings; the back key leads back to them.
    TapAt(form, "Panel/ResBtn");
    WaitFor<ResourceManageForm>(UIFormId::ResManageFrom);
    PressBack();
    EXPECT_FALSE(IsOpen(UIFormId::ResManageFrom));
    EXPECT_TRUE(IsOpen(UIFormId::SettingForm));
    TapAt(form, "Panel/PrivacyBtn");
    App().StepFrames(2);
    EXPECT_EQ(m_Actions, std::vector<std::string>{
                             std::string(QKConstant::ActionName::PrivacyPolicy) + " privacy"});
    // The back key leaves only the page on top: first feedback, then the settings.
    TapAt(form, "Panel/FeedBackBtn");
    WaitFor<FeedBackForm>(UIFormId::FeedBackForm);
    PressBack();
    EXPECT_FALSE(IsOpen(UIFormId::FeedBackForm));
    EXPECT_TRUE(IsOpen(UIFormId::SettingForm));
    PressBack();
    EXPECT_FALSE(IsOpen(UIFormId::SettingForm));
    EXPECT_TRUE(Posted(Constant::Notification::Game_Resume));
    m_Posted.clear();

    // The choices survive the form: a new opening reads them back.
    auto& reopened = Open<SettingForm>(UIFormId::SettingForm);
    TapAt(reopened, "Panel/MusicBtn");
    TapAt(reopened, "Panel/CloseBtn");
    App().StepSeconds(0.5f);
    EXPECT_FALSE(IsOpen(UIFormId::SettingForm));
    EXPECT_TRUE(Posted(Constant::Notification::Game_Resume));
    auto& again = Open<SettingForm>(UIFormId::SettingForm);
    EXPECT_FALSE(again.isMusicMuted);
    EXPECT_FALSE(Active(again, "Panel/MusicBtn/Icon/Muted"));
    EXPECT_TRUE(again.isOutlineOn);
}

TEST_F(DialogFormSettingsTest, MusicSwitchedOnPlaysTheTrackOfTheOpenScreen) {
    Start(2);
    SoundExtension::StopMusic();
    auto& form = Open<SettingForm>(UIFormId::SettingForm);
    TapAt(form, "Panel/MusicBtn");
    App().StepFrames(2);
    EXPECT_EQ(SoundExtension::CurrentMusicId(), DialogForms::MusicGame);
    App().StepSeconds(0.3f);  // the pressed row has sprung back
    Shot("dialog_settings_over_board");
    TapAt(form, "Panel/CloseBtn");
    App().StepSeconds(0.5f);
    // A closed settings form lets the paused board go on.
    EXPECT_TRUE(Posted(Constant::Notification::Game_Resume));
    ASSERT_NE(Board(), nullptr);

    // On the home screen the home track plays instead.
    UIExtension::CloseUIForm(UIFormId::GameForm);
    App().StepFrames(2);
    UIExtension::OpenUIForm(UIFormId::HomeForm);
    for (int i = 0; i < kLoadFrames && !IsOpen(UIFormId::HomeForm) &&
                    UIExtension::IsLoadingUIForm(UIFormId::HomeForm);
         ++i)
        App().Step();
    if (!IsOpen(UIFormId::HomeForm))
        GTEST_SKIP() << "the home screen's template is not in this build";
    auto& home = Open<SettingForm>(UIFormId::SettingForm);
    TapAt(home, "Panel/MusicBtn");  // off
    TapAt(home, "Panel/MusicBtn");  // on again
    App().StepFrames(2);
    EXPECT_EQ(SoundExtension::CurrentMusicId(), DialogForms::MusicHome);
}

TEST_F(DialogFormSettingsTest, FeedbackThanksThePlayerAndDeveloperCommandsAnswerAlone) {
    struct Case {
        const char* text;
        std::vector<std::string> messages;
        const char* shown;
    };
    const Case cases[] = {
        {"hello", {"FeedBackErrorKey"}, "FeedBackErrorKey"},
        // Eight characters: a developer command answers with its own notice only.
        {"qz5826#1", {"FeedBackShowKey"}, "FeedBackShowKey"},
        // Eight characters that are no command: the usual thanks.
        {"abcdefgh", {"FeedBackErrorKey"}, "FeedBackErrorKey"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_Messages.clear();
        auto& form = Open<FeedBackForm>(UIFormId::FeedBackForm);
        if (std::string(c.text) == "hello") Shot("dialog_feedback_empty");
        TypeFeedback(form, c.text);
        if (std::string(c.text) == "hello") Shot("dialog_feedback");
        TapAt(form, "Panel/SendBtn");
        auto& message = WaitFor<MessageForm>(UIFormId::MessageForm);
        App().StepSeconds(0.5f);
        EXPECT_FALSE(IsOpen(UIFormId::FeedBackForm));
        EXPECT_EQ(m_Messages, c.messages);
        EXPECT_EQ(TextAt(message, "Panel/MessageText"), Localized(c.shown));
        EXPECT_EQ(TextAt(message, "Panel/Ribbon/TitleText"), Localized("TipsKey"));
        EXPECT_EQ(TextAt(message, "Panel/OkBtn/ConfirmText"), Localized("OkKey"));
        if (std::string(c.text) == "hello") Shot("dialog_message");
        TapAt(message, "Panel/OkBtn");
        App().StepSeconds(0.5f);
        EXPECT_FALSE(IsOpen(UIFormId::MessageForm));
        // A cleared box greets the next visit.
        EXPECT_EQ(form.mInputField->GetText(), "");
    }
    EXPECT_TRUE(Setting().GetBool(Constant::GM::GmViewSettingKey, false));

    // An empty text sends nothing and keeps the form.
    m_Messages.clear();
    auto& form = Open<FeedBackForm>(UIFormId::FeedBackForm);
    TapAt(form, "Panel/SendBtn");
    App().StepSeconds(0.5f);
    EXPECT_TRUE(IsOpen(UIFormId::FeedBackForm));
    EXPECT_TRUE(m_Messages.empty());
    TapAt(form, "Panel/CloseBtn");
    App().StepSeconds(0.5f);
    EXPECT_FALSE(IsOpen(UIFormId::FeedBackForm));
    EXPECT_TRUE(Posted(Constant::Notification::Game_Resume));
}

TEST_F(DialogFormSettingsTest, TheRatingPromptCountsAsAnsweredTheMomentItOpens) {
    InstallBridge();
    auto& form = Open<RateForm>(UIFormId::RateForm);
    // Already stored: closing the game now would not bring the prompt back.
    EXPECT_TRUE(PlayerService::Instance().Data.IsRate);
    EXPECT_TRUE(Reported(197));
    EXPECT_EQ(form.Stars(), 5);
    Shot("dialog_rate");
    TapAt(form, "Panel/Stars/Star3");
    App().StepFrames(3);
    EXPECT_EQ(form.Stars(), 3);
    EXPECT_TRUE(Active(form, "Panel/Stars/Star3/On"));
    EXPECT_FALSE(Active(form, "Panel/Stars/Star4/On"));
    TapAt(form, "Panel/RateBtn");
    App().StepSeconds(0.5f);
    EXPECT_TRUE(Reported(198));
    EXPECT_FALSE(IsOpen(UIFormId::RateForm));
    EXPECT_EQ(m_Actions,
              std::vector<std::string>{std::string(QKConstant::ActionName::GotoReview) + " 3"});

    // "Not now" reports its own event and reviews nothing.
    m_Actions.clear();
    auto& later = Open<RateForm>(UIFormId::RateForm);
    TapAt(later, "Panel/NotNowBtn");
    App().StepSeconds(0.5f);
    EXPECT_TRUE(Reported(199));
    EXPECT_FALSE(IsOpen(UIFormId::RateForm));
    EXPECT_TRUE(m_Actions.empty());
}

TEST_F(DialogFormSettingsTest, AFailedPurchaseKeepsTheOfferAndASuccessfulOneClosesIt) {
    InstallBridge();
    auto& form = Open<RemoveAdForm>(UIFormId::RemoveAdForm);
    EXPECT_EQ(TextAt(form, "Panel/PayBtn/PriceText"), RemoveAdForm::DefaultPrice);
    Shot("dialog_remove_ads");

    for (CallBackStatus answer : {CallBackStatus::CALL_FALIED, CallBackStatus::CALL_CANCEL}) {
        SCOPED_TRACE(ToString(answer));
        m_Events.clear();
        m_Actions.clear();
        TapAt(form, "Panel/PayBtn");
        App().StepFrames(2);
        EXPECT_EQ(m_Actions, std::vector<std::string>{"ToPay 1 " + std::to_string(static_cast<int>(
                                                                       QKPayType::NotConsumable))});
        AnswerPurchase(answer);
        EXPECT_EQ(m_Events, (std::vector<int>{208, 210}));
        EXPECT_TRUE(IsOpen(UIFormId::RemoveAdForm));
        EXPECT_FALSE(PlayerService::Instance().Data.IsAdBlocking);
    }

    m_Events.clear();
    TapAt(form, "Panel/PayBtn");
    App().StepFrames(2);
    AnswerPurchase(CallBackStatus::CALL_SUCCESS);
    EXPECT_EQ(m_Events, (std::vector<int>{208, 209}));
    EXPECT_FALSE(IsOpen(UIFormId::RemoveAdForm));
    EXPECT_TRUE(Posted(Constant::Notification::Home_RemoveAdReloadView));
    EXPECT_TRUE(PlayerService::Instance().Data.IsAdBlocking);

    // The store's own price, once it has told it.
    GameEntry::GamePlatform().mPurchaseDict[Constant::Player::RemoveAdId].mPrice = "4,99 €";
    auto& priced = Open<RemoveAdForm>(UIFormId::RemoveAdForm);
    EXPECT_EQ(TextAt(priced, "Panel/PayBtn/PriceText"), "4,99 €");
}

}  // namespace
}  // namespace game
