#pragma once
// Boots the real game headless on the built content for tests that play a board: a new
// player is taken into the first stage by the game itself; the base waits for that start
// to settle (the tutorial overlay open, the loading screen gone) and closes it, so each
// test starts the stage it wants on an empty screen.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/App.h"
#include "engine/Node.h"
#include "framework/ProcedureManager.h"
#include "game/app/GameApplication.h"
#include "game/app/GameEntry.h"
#include "game/app/Procedures.h"
#include "game/gameplay/DifferentBtn.h"
#include "game/gameplay/GameForm.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameState.h"
#include "game/player/PlayerService.h"
#include "game/resources/LoadingLayer.h"
#include "game/ui/UIExtension.h"

namespace game::testing {

class BoardTestBase : public ::testing::Test {
protected:
    // Enough frames for any load on a busy machine; a finished load ends the wait early.
    static constexpr int kLoadFrames = 20000;
    // A form template is read from disk in a few frames.
    static constexpr int kFormFrames = 600;

    // Boots into an empty screen with its data in a fresh folder named after `prefix` and
    // the test. Failures are reported through gtest assertions.
    void BootToEmptyBoard(const std::string& prefix) {
        namespace fs = std::filesystem;
        m_Dir = fs::temp_directory_path() /
                (prefix + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir / "data");
        const fs::path resources = fs::path(PICTAVO_CONTENT_DIR) / "resources";
        ASSERT_TRUE(fs::is_directory(resources)) << "the content build is missing: " << resources;
        GameOptions options;
        options.headless = true;
        options.dataDir = m_Dir / "data";
        options.resourceDir = resources;
        options.contentDir = PICTAVO_CONTENT_DIR;
        options.ads = m_AdsMode;
        options.debug = m_Debug;
        options.contentServer = m_ContentServer;
        m_Game = std::make_unique<GameApplication>(options);
        ASSERT_TRUE(m_Game->Init());
        for (int i = 0; i < kLoadFrames && !InMain(); ++i) App().Step();
        ASSERT_TRUE(InMain());
        // The start ends with the tutorial overlay over the board; once that is open
        // nothing of the start is still on its way.
        for (int i = 0; i < kLoadFrames && !UIExtension::HasUIForm(UIFormId::GuideForm); ++i)
            App().Step();
        ASSERT_TRUE(UIExtension::HasUIForm(UIFormId::GuideForm));
        // The loading screen gives way once the first play screen has reported; until then
        // it takes every tap.
        for (int i = 0; i < kLoadFrames && LoadingScreenShowing(); ++i) App().Step();
        ASSERT_FALSE(LoadingScreenShowing());
        for (UIFormId id : {UIFormId::GuideForm, UIFormId::GameForm}) {
            if (UIExtension::HasUIForm(id)) UIExtension::CloseUIForm(id);
        }
        App().StepFrames(2);
    }

    void ShutDownGame() {
        m_Game.reset();
        std::filesystem::remove_all(m_Dir);
    }

    engine::App& App() { return m_Game->App(); }
    bool InMain() const {
        return dynamic_cast<ProcedureMain*>(GameEntry::Procedure().CurrentProcedure()) != nullptr;
    }
    template <typename T>
    T* Get(UIFormId id) const {
        return dynamic_cast<T*>(UIExtension::GetUIForm(id));
    }
    // Steps frames until the form is open, then past its fade-in; a form that never
    // opens is thrown, so the test stops there.
    template <typename T>
    T& WaitFor(UIFormId id) {
        for (int i = 0; i < kFormFrames && Get<T>(id) == nullptr; ++i) App().Step();
        if (Get<T>(id) == nullptr)
            throw std::runtime_error("form " + ToString(id) + " did not open");
        App().StepSeconds(0.4f);
        return *Get<T>(id);
    }
    bool IsOpen(UIFormId id) const { return UIExtension::HasUIForm(id); }

    GameForm* Board() const {
        return dynamic_cast<GameForm*>(UIExtension::GetUIForm(UIFormId::GameForm));
    }

    // Starts numbered stage `stage` with the tutorial finished (or not), without the
    // start interstitial, and waits for its board.
    GameForm& Start(int stage, bool tutorialDone = true) {
        auto& guides = PlayerService::Instance().Data.FinishGuide;
        if (guides.empty()) guides.resize(1);
        guides[0] = tutorialDone;
        GameService::Instance().NotPlayAd = true;
        GameService::Instance().InitStageGame(stage, false);
        return WaitForBoard();
    }
    // The atlas loads on a worker thread: frames are stepped until it has arrived; a
    // board that never comes is thrown, so the test stops there.
    GameForm& WaitForBoard() {
        for (int i = 0; i < kLoadFrames && Board() == nullptr; ++i) App().Step();
        if (Board() == nullptr) throw std::runtime_error("the play screen did not open");
        App().StepFrames(12);
        return *Board();
    }

    // Taps every difference of the board; a board still settling after its start gets
    // further rounds.
    void WinBoard() {
        for (int round = 0; round < 50; ++round) {
            GameForm& board = *Board();
            for (int k = 0; k < board.PatchCount(); ++k)
                App().Tap(board.Different(1, k)->ClickableWorldCenter());
            if (GameService::Instance().CheckGameEnd() == GameState::Success) return;
            App().StepFrames(10);
        }
        ADD_FAILURE() << "the stage could not be won";
    }

    bool LoadingScreenShowing() {
        return !App().Root().GetComponentsInChildren<LoadingLayer>(false).empty();
    }

    std::filesystem::path m_Dir;
    std::unique_ptr<GameApplication> m_Game;
    // The game's `--ads`: set before BootToEmptyBoard.
    DesktopAds m_AdsMode = DesktopAds::None;
    // The game's `--debug`: set before BootToEmptyBoard.
    bool m_Debug = false;
    // The game's `--content-server` (empty: the built tree): set before BootToEmptyBoard.
    std::string m_ContentServer;
};

}  // namespace game::testing
