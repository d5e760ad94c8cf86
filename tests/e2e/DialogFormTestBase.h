/*
 * SetUp boots to an empty board and replaces two of the shared service links with lambdas that
 * append to vectors in the fixture; notification handlers for two channels fill a third. Tests
 * then open a form by id, tap nodes found by path and read their texts, while Reported and Posted
 * search what was recorded. Because the links and the handlers capture the fixture, TearDown has
 * to undo both before the object goes away.
 */
#pragma once
// Boots the real game headless for the tests of the settings form and the small dialogs:
// records the statistics events and the notices the services ask for (and still shows
// them), the notifications of the home and game channels, and drives forms by tapping
// their nodes. Screenshots go to the test output folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "BoardTestBase.h"
#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Screenshot.h"
#include "engine/Text.h"
#include "framework/LocalizationComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/QKEventArgs.h"
#include "game/app/QKNotification.h"
#include "game/gameplay/GameForm.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/home/DialogForms.h"
#include "game/player/PlayerService.h"
#include "game/ui/CommonFormFade.h"
#include "game/ui/UGuiForm.h"
#include "game/ui/UIExtension.h"

namespace game::testing {

class DialogFormTestBase : public BoardTestBase {
protected:
    void SetUp() override {
        BootToEmptyBoard("pictavo-dialog-");
        // A fatal assertion inside BootToEmptyBoard returns only from that call, so SetUp has to
        // stop by itself before touching services that may not be up.
        if (HasFatalFailure()) return;
        // Copied before the hooks go in, since TearDown assigns this copy back and it must not
        // hold lambdas that capture the fixture.
        m_Saved = GameServiceLinks::Current();
        auto& links = GameServiceLinks::Current();
        links.OnEvent = [this](int id) { m_Events.push_back(id); };
        links.ShowMessage = [this](const std::string& title, const std::string& message,
                                   const std::string& button) {
            m_Messages.push_back(message);
            DialogForms::ShowMessage(title, message, button);
        };
        for (int channel :
             {Constant::Notification::EventId_Home, Constant::Notification::EventId_Game}) {
            // The key pairs the fixture's address with the channel id; TearDown must build the
            // same pair to unsubscribe.
            QKNotification::SubscribeNotification(
                channel, QKNotification::Key(this, static_cast<std::uintptr_t>(channel)),
                [this](const void*, const framework::GameEventArgs& e) {
                    // Arguments that IsExactly rejects are skipped, so m_Posted holds only the
                    // event types of plain QKEventArgs.
                    if (const auto* args = QKEventArgs::IsExactly(e))
                        m_Posted.push_back(args->EventType);
                });
        }
    }

    void TearDown() override {
        for (int channel :
             {Constant::Notification::EventId_Home, Constant::Notification::EventId_Game})
            QKNotification::UnsubscribeNotification(
                channel, QKNotification::Key(this, static_cast<std::uintptr_t>(channel)));
        GameServiceLinks::Current() = m_Saved;
        m_Game.reset();
        CommonFormFade::Reset();
        std::filesystem::remove_all(m_Dir);
    }

    // Opens a form and steps until it is open and past its fade-in.
    template <typename T>
    T& Open(UIFormId id, std::any userData = {}) {
        UIExtension::OpenUIForm(id, std::move(userData));
        return WaitFor<T>(id);
    }

    // A press and release of the back key, then time for the fade-out.
    void PressBack() {
        // One frame is stepped between press and release, so the game sees the key held before it
        // sees it go up.
        App().Input().InjectKey(engine::Key::Escape, true);
        App().StepFrames(1);
        App().Input().InjectKey(engine::Key::Escape, false);
        App().StepSeconds(0.5f);
    }
    void TapNode(engine::Node* node, const std::string& what) {
        // These assertions end TapNode only: after a failed tap the calling test runs on unless it
        // checks HasFatalFailure.
        ASSERT_NE(node, nullptr) << what;
        ASSERT_TRUE(node->ActiveInHierarchy()) << what;
        const auto& rect = node->Transform();
        // The centre is taken in the node's own rectangle and then converted to world space, so
        // the tap lands there wherever the node's origin lies.
        App().Tap(rect.LocalToWorld(rect.GetRect().Center()));
    }
    void TapAt(UGuiForm& form, const std::string& path) {
        TapNode(form.GetNode().Find(path), path);
    }
    static bool Active(engine::Node& root, const std::string& path) {
        engine::Node* node = root.Find(path);
        // False covers both a missing node and an inactive one.
        return node != nullptr && node->ActiveInHierarchy();
    }
    bool Active(UGuiForm& form, const std::string& path) { return Active(form.GetNode(), path); }
    static std::string TextAt(engine::Node& root, const std::string& path) {
        engine::Node* node = root.Find(path);
        auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
        // A missing node or Text component yields a string holding the path, so a failed
        // comparison names what was not found.
        return text ? text->GetText() : "<no text at " + path + ">";
    }
    std::string TextAt(UGuiForm& form, const std::string& path) {
        return TextAt(form.GetNode(), path);
    }
    static std::string Localized(const std::string& key) {
        return GameEntry::Localization().GetString(key);
    }

    void Shot(const std::string& name) {
        const std::filesystem::path dir = PICTAVO_TEST_OUTPUT_DIR;
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(engine::Screenshot::SaveFrame((dir / (name + ".png")).string()));
    }
    // Events pile up from SetUp onwards, so this tells that the id was reported at some time, not
    // when or how often.
    bool Reported(int id) const {
        return std::find(m_Events.begin(), m_Events.end(), id) != m_Events.end();
    }
    bool Posted(const std::string& key) const {
        return std::find(m_Posted.begin(), m_Posted.end(), key) != m_Posted.end();
    }

    GameServiceLinks m_Saved;
    std::vector<int> m_Events;
    std::vector<std::string> m_Messages;
    std::vector<std::string> m_Posted;
};

}  // namespace game::testing
