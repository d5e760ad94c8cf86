// The notices and error dialogs: the message form, the self-closing notice, the built-in
// confirmation dialog, the network and load errors, and the snapshot confirmation.

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "DialogFormTestBase.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "framework/UIForm.h"
#include "game/home/ConfirmForm.h"
#include "game/home/LoadErrorForm.h"
#include "game/home/MessageData.h"
#include "game/home/MessageForm.h"
#include "game/home/MsgDialog.h"
#include "game/home/NetErrorForm.h"
#include "game/home/ScreenshotData.h"
#include "game/home/ScreenshotForm.h"

namespace game {
namespace {

// Opens each notice and error dialog in the running game, presses its buttons and checks what is
// shown, what is called and when the dialog goes away. Most dialogs are opened by form id and
// looked up through UIExtension, while the confirmation dialog is found as a node under the UI
// root. Timed dialogs are checked just before and just after their moment by stepping game time,
// so the steps within one test add up and their order matters.
class DialogFormMessagesTest : public testing::DialogFormTestBase {
protected:
    engine::Node* FormRoot() { return GameEntry::UIRoot(); }
    // Null means that no confirmation dialog exists, which the tests use to see that it has gone.
    ConfirmForm* FindConfirm() {
        engine::Node* node = FormRoot()->Find(ConfirmForm::AssetName);
        return node != nullptr ? node->GetComponent<ConfirmForm>() : nullptr;
    }
    // Collects all open notices, since several can show at once; a form whose logic is of another
    // type is passed over.
    std::vector<MsgDialog*> Notices() {
        std::vector<MsgDialog*> notices;
        for (framework::UIForm* form : UIExtension::GetUIForms(UIFormId::MsgDialog))
            if (auto* notice = dynamic_cast<MsgDialog*>(form->Logic())) notices.push_back(notice);
        return notices;
    }
};

TEST_F(DialogFormMessagesTest, TheMessageButtonRunsItsActionOnceAndCloses) {
    int runs = 0;
    auto& form = Open<MessageForm>(
        UIFormId::MessageForm, MessageData{"Title", "Message body", "Got it", [&runs] { ++runs; }});
    EXPECT_EQ(TextAt(form, "Panel/Ribbon/TitleText"), "Title");
    EXPECT_EQ(TextAt(form, "Panel/MessageText"), "Message body");
    EXPECT_EQ(TextAt(form, "Panel/OkBtn/ConfirmText"), "Got it");
    TapAt(form, "Panel/OkBtn");
    // A second press while the dialog fades away changes nothing.
    form.OnOkClick();
    App().StepSeconds(0.5f);
    // Checked after the fade, so a late second run of the action would be counted as well.
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(IsOpen(UIFormId::MessageForm));

    // The services' notice entry shows localized texts.
    GameServiceLinks::Current().ShowMessage = m_Saved.ShowMessage;
    GameServiceLinks::Current().ShowMessage("TipsKey", "FeedBackUnLockKey", "OkKey");
    auto& notice = WaitFor<MessageForm>(UIFormId::MessageForm);
    EXPECT_EQ(TextAt(notice, "Panel/MessageText"), Localized("FeedBackUnLockKey"));

    // The back key answers it, even with a self-closing notice drawn above.
    UIExtension::OpenUIForm(UIFormId::MsgDialog, std::string("Saved"));
    // The notice has to be open before the back key is pressed, or the test would not show that
    // the key reaches the message beneath it.
    for (int i = 0; i < kFormFrames && !IsOpen(UIFormId::MsgDialog); ++i) App().Step();
    PressBack();
    EXPECT_FALSE(IsOpen(UIFormId::MessageForm));
}

TEST_F(DialogFormMessagesTest, ANoticeClosesItselfAfterTwoSecondsWithOrWithoutText) {
    struct Case {
        const char* name;
        std::any userData;
        std::string shown;
    };
    // std::any keeps the exact type it was given, so the text is wrapped in std::string; a bare
    // literal would be held as a const char pointer. The other two cases hold no string and must
    // still give a notice, with empty text.
    const Case cases[] = {
        {"text", std::string("This picture is locked."), "This picture is locked."},
        {"no user data", std::any{}, ""},
        {"not a text", 42, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIExtension::OpenUIForm(UIFormId::MsgDialog, c.userData);
        for (int i = 0; i < kFormFrames && Notices().empty(); ++i) App().Step();
        // Exactly one: the case before has already seen its own notice close.
        ASSERT_EQ(Notices().size(), 1u);
        EXPECT_EQ(Notices()[0]->messageText->GetText(), c.shown);
        // Opening took a frame or two of the two seconds.
        App().StepSeconds(1.0f);
        if (!c.shown.empty()) Shot("dialog_notice");
        // 1.0 + 0.85 s is 1.85 s, which leaves 0.15 s for the opening frames. The next 0.3 s
        // passes the two-second mark.
        App().StepSeconds(0.85f);
        EXPECT_EQ(Notices().size(), 1u);
        App().StepSeconds(0.3f);
        EXPECT_TRUE(Notices().empty());
    }

    // Several notices can show at once; each keeps its own two seconds.
    UIExtension::OpenUIForm(UIFormId::MsgDialog, std::string("One"));
    for (int i = 0; i < kFormFrames && Notices().empty(); ++i) App().Step();
    App().StepSeconds(1.0f);
    UIExtension::OpenUIForm(UIFormId::MsgDialog, std::string("Two"));
    for (int i = 0; i < kFormFrames && Notices().size() < 2; ++i) App().Step();
    ASSERT_EQ(Notices().size(), 2u);
    // The first one opened a second or more earlier: its time runs out first.
    App().StepSeconds(1.1f);
    // "One" is now at least 2.1 s old and gone, while "Two" is at about 1.1 s. Another 0.75 s
    // keeps it just under its limit, and 0.3 s more takes it over.
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices()[0]->messageText->GetText(), "Two");
    App().StepSeconds(0.75f);
    EXPECT_EQ(Notices().size(), 1u);
    App().StepSeconds(0.3f);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(DialogFormMessagesTest, ThePromptDeliversOneChoiceAfterItsDelayAndGoesAway) {
    int confirmed = 0;
    // The texts are localization keys, and 1.0 is the delay in seconds between the tap and the
    // call.
    GameServiceLinks::Prompt prompt{"UpdatefailedKey", "CheckVersion.Tips4", "TryagainKey", 1.0f,
                                    [&] { ++confirmed; }};
    GameServiceLinks::Current().ShowPrompt(prompt);
    App().StepFrames(2);
    ConfirmForm* form = FindConfirm();
    ASSERT_NE(form, nullptr);
    engine::Node& root = form->GetNode();
    EXPECT_EQ(TextAt(root, "Content/Ribbon/TitleText"), Localized("UpdatefailedKey"));
    EXPECT_EQ(TextAt(root, "Content/MessageText"), Localized("CheckVersion.Tips4"));
    EXPECT_EQ(TextAt(root, "Content/OkBtn/ConfirmText"), Localized("TryagainKey"));
    // A prompt carries one action, so there is nothing for a cancel button to do.
    EXPECT_FALSE(Active(root, "Content/CancelBtn"));
    Shot("dialog_prompt");

    TapNode(root.Find("Content/OkBtn"), "OkBtn");
    // The content hides at once, but the form stays alive until the delay has run out, which is
    // why it can still be called on the next line.
    EXPECT_FALSE(Active(root, "Content"));
    form->OnClick(true);  // a second choice is ignored
    App().StepSeconds(0.8f);
    // 0.8 s is short of the one-second delay; with 0.4 s more it has passed, and the action has
    // run once.
    EXPECT_EQ(confirmed, 0);
    App().StepSeconds(0.4f);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(FindConfirm(), nullptr);
    // Steps well past the delay to catch a second call from the ignored choice.
    App().StepSeconds(2.0f);
    EXPECT_EQ(confirmed, 1);

    // With both buttons and no delay, cancel answers false at once.
    ConfirmForm* twoButtons = ConfirmForm::Create();
    ASSERT_NE(twoButtons, nullptr);
    std::vector<bool> choices;
    twoButtons->SetText("Delete?", "Yes", "No", "Title");
    // The first argument asks for both buttons. The callback gets true for confirm and false for
    // cancel.
    twoButtons->InitForm(true, [&](bool choice) { choices.push_back(choice); });
    App().StepFrames(2);
    EXPECT_TRUE(Active(twoButtons->GetNode(), "Content/CancelBtn"));
    Shot("dialog_prompt_two_buttons");
    TapNode(twoButtons->GetNode().Find("Content/CancelBtn"), "CancelBtn");
    // Checked before any further step, because without a delay the answer comes with the tap
    // itself.
    EXPECT_EQ(choices, std::vector<bool>{false});
    App().StepFrames(2);
    EXPECT_EQ(FindConfirm(), nullptr);
}

TEST_F(DialogFormMessagesTest, TheNetworkErrorTakesTheBoardHome) {
    // A board has to be open first, so that its closing can be seen at the end.
    Start(2);
    auto& form = Open<NetErrorForm>(UIFormId::NetErrorForm);
    EXPECT_EQ(TextAt(form, "Panel/Tips"), Localized("NetErrorTipsKey"));
    Shot("dialog_net_error");
    TapAt(form, "Panel/OkBtn");
    App().StepFrames(3);
    EXPECT_FALSE(IsOpen(UIFormId::NetErrorForm));
    EXPECT_TRUE(Reported(107));
    EXPECT_EQ(Board(), nullptr);
}

TEST_F(DialogFormMessagesTest, TryAgainAfterALoadErrorStartsThePictureAgain) {
    Start(3);
    auto& form = Open<LoadErrorForm>(UIFormId::LoadErrorForm);
    // The board has gone home behind the dialog.
    App().StepFrames(3);
    // The stage must outlive its board: the retry below has to find mode and stage again with the
    // form already gone.
    EXPECT_EQ(Board(), nullptr);
    EXPECT_EQ(TextAt(form, "Panel/TryBtn/Label"), Localized("TryagainKey"));
    Shot("dialog_load_error");
    TapAt(form, "Panel/TryBtn");
    GameForm& board = WaitForBoard();
    EXPECT_FALSE(IsOpen(UIFormId::LoadErrorForm));
    EXPECT_EQ(GameService::Instance().CurGameMode, GameMode::SpotDifference);
    EXPECT_EQ(GameService::Instance().CurStageId, 3);
    // Patches show that the picture was really loaded again and that the form is not just an empty
    // board.
    EXPECT_GT(board.PatchCount(), 0);
}

TEST_F(DialogFormMessagesTest, TheSnapshotFlashesBouncesAndClosesByItself) {
    GameForm& board = Start(2);
    auto* picture = board.Pic(1)->GetComponent<engine::Image>();
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->GetSprite(), nullptr);
    // Kept to compare by identity: the form and the shared canvas must show this very sprite.
    const auto sprite = picture->GetSprite();
    UIExtension::OpenUIForm(UIFormId::ScreenshotForm,
                            ScreenshotData{sprite, "Pictavo20260101120000"});
    for (int i = 0; i < kFormFrames && Get<ScreenshotForm>(UIFormId::ScreenshotForm) == nullptr;
         ++i)
        App().Step();
    ScreenshotForm* form = Get<ScreenshotForm>(UIFormId::ScreenshotForm);
    ASSERT_NE(form, nullptr);
    // The picture at its own size, on the form and on the shared screenshot canvas.
    EXPECT_EQ(form->bg->GetSprite(), sprite);
    // Content and picture share one size, so scaling the content scales the whole snapshot.
    EXPECT_EQ(form->content->Transform().SizeDelta(), form->bg->GetNode().Transform().SizeDelta());
    auto* shared = GameEntry::ScreenshotRoot()->Find("Image")->GetComponent<engine::Image>();
    EXPECT_EQ(shared->GetSprite(), sprite);

    // At 0.55 s the flash is still strong and the picture is shrunk; by 1.15 s the flash is gone,
    // the scale is back at 1 and the message is fully visible.
    App().StepSeconds(0.55f);
    EXPECT_GT(form->flash->GetColor().a, 0.6f);
    EXPECT_LT(form->content->Transform().LocalScale().x, 1.0f);
    Shot("dialog_snapshot_flash");
    App().StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(form->content->Transform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(form->message->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(form->flash->GetColor().a, 0.0f);
    Shot("dialog_snapshot");
    // 1.95 s in, the form is still open; at 2.25 s it has closed itself, so the form pointer is
    // not used after that step.
    App().StepSeconds(0.8f);
    EXPECT_TRUE(IsOpen(UIFormId::ScreenshotForm));
    App().StepSeconds(0.3f);
    EXPECT_FALSE(IsOpen(UIFormId::ScreenshotForm));
}

}  // namespace
}  // namespace game
