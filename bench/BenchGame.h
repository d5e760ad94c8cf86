#pragma once
// The real game booted headless on the built content, for benchmarks that need its screens:
// a fresh player in its own temporary data folder, brought to the home screen or into a
// stage the way the game's own services do it, and stages won by tapping their differences.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "framework/ProcedureManager.h"
#include "framework/UIComponent.h"
#include "game/app/GameApplication.h"
#include "game/app/GameEntry.h"
#include "game/app/Procedures.h"
#include "game/gameplay/DifferentBtn.h"
#include "game/gameplay/GameForm.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameState.h"
#include "game/home/HomeForm.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerService.h"
#include "game/resources/LoadingLayer.h"
#include "game/ui/UIExtension.h"

namespace bench {

class BenchGame {
public:
    // Frames any load may take on a busy machine; a finished load ends the wait early.
    static constexpr int kLoadFrames = 20000;

    // Boots at `width` x `height` pixels; Ok() tells whether the first screen came up.
    BenchGame(const std::string& name, int width, int height) {
        namespace fs = std::filesystem;
        m_Dir = fs::temp_directory_path() /
                ("pictavo-bench-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir / "data");
        game::GameOptions options;
        options.headless = true;
        options.width = width;
        options.height = height;
        options.dataDir = m_Dir / "data";
        options.resourceDir = fs::path(PICTAVO_CONTENT_DIR) / "resources";
        options.contentDir = PICTAVO_CONTENT_DIR;
        m_Game = std::make_unique<game::GameApplication>(options);
        if (!m_Game->Init()) return;
        for (int i = 0; i < kLoadFrames && !InMain(); ++i) App().Step();
        // A new player is taken into the first stage under the tutorial; once that is open
        // nothing of the start is still on its way.
        using game::UIExtension;
        using game::UIFormId;
        for (int i = 0; i < kLoadFrames && !UIExtension::HasUIForm(UIFormId::GuideForm) &&
                        !UIExtension::HasUIForm(UIFormId::HomeForm);
             ++i)
            App().Step();
        for (int i = 0; i < kLoadFrames && LoadingScreenShowing(); ++i) App().Step();
        for (UIFormId id : {UIFormId::GuideForm, UIFormId::GameForm, UIFormId::HomeForm}) {
            if (UIExtension::HasUIForm(id)) UIExtension::CloseUIForm(id);
        }
        App().StepFrames(2);
        auto& guides = game::PlayerService::Instance().Data.FinishGuide;
        if (guides.empty()) guides.resize(1);
        guides[0] = true;
        game::GameService::Instance().NotPlayAd = true;
        m_Ok = InMain() && !LoadingScreenShowing();
    }
    ~BenchGame() {
        m_Game.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_Dir, ec);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    bool Ok() const { return m_Ok; }
    engine::App& App() { return m_Game->App(); }

    // Opens the home screen on its main page and waits until it has laid out and settled.
    bool OpenHome() {
        using game::UIExtension;
        using game::UIFormId;
        game::GameService::Instance().curHomeNode = game::HomeNode::Main;
        UIExtension::OpenUIForm(UIFormId::HomeForm);
        for (int i = 0; i < kLoadFrames && (Home() == nullptr || !Home()->LayoutDone()); ++i)
            App().Step();
        for (int i = 0; i < kLoadFrames && LoadingScreenShowing(); ++i) App().Step();
        App().StepSeconds(1.0f);
        return Home() != nullptr;
    }

    // Starts stage `stage` as the result screen's "next" does, closing what is open over
    // the board, and waits for its board to settle.
    game::GameForm* StartStage(int stage) {
        using game::UIExtension;
        using game::UIFormId;
        game::GameService::Instance().InitStageGame(stage, true);
        for (UIFormId id : {UIFormId::StageSuccessForm, UIFormId::HomeForm}) {
            if (UIExtension::HasUIForm(id)) UIExtension::CloseUIForm(id);
        }
        for (int i = 0; i < kLoadFrames && !BoardReady(stage); ++i) App().Step();
        if (!BoardReady(stage)) return nullptr;
        App().StepSeconds(0.5f);
        return Board();
    }

    // Taps every difference of the stage in play; true once it is won and its result
    // screen is open.
    bool WinStage() {
        using game::UIExtension;
        using game::UIFormId;
        for (int round = 0; round < 50; ++round) {
            game::GameForm* board = Board();
            if (board == nullptr) return false;
            for (int k = 0; k < board->PatchCount(); ++k)
                App().Tap(board->Different(1, k)->ClickableWorldCenter());
            if (game::GameService::Instance().CheckGameEnd() == game::GameState::Success) break;
            App().StepFrames(10);
        }
        for (int i = 0; i < kLoadFrames && !UIExtension::HasUIForm(UIFormId::StageSuccessForm); ++i)
            App().Step();
        App().StepSeconds(1.0f);
        if (!UIExtension::HasUIForm(UIFormId::StageSuccessForm)) return false;
        // The first clear of some stages asks for a rating above the result: answer it as
        // a player would ("just fine") and let it close by itself.
        App().StepSeconds(1.0f);
        if (auto* rate = UIExtension::GetUIForm(UIFormId::LevelEvaluateForm)) {
            if (!TapNode(rate->GetNode().Find("Panel/SelectPage/JustBtn"))) return false;
            for (int i = 0; i < kLoadFrames && UIExtension::HasUIForm(UIFormId::LevelEvaluateForm);
                 ++i)
                App().Step();
        }
        return UIExtension::HasUIForm(UIFormId::StageSuccessForm) &&
               !UIExtension::HasUIForm(UIFormId::LevelEvaluateForm);
    }

    // The forms open now, by template name, for a bench to say where a run stopped.
    static std::string OpenFormNames() {
        std::string names;
        for (framework::UIForm* form : game::GameEntry::UI().GetAllLoadedUIForms()) {
            std::string name = form->UIFormAssetName();
            name = name.substr(name.rfind('/') + 1);
            names += (names.empty() ? "" : ", ") + name;
        }
        return names.empty() ? "none" : names;
    }

    game::GameForm* Board() const {
        return dynamic_cast<game::GameForm*>(
            game::UIExtension::GetUIForm(game::UIFormId::GameForm));
    }
    game::HomeForm* Home() const {
        return dynamic_cast<game::HomeForm*>(
            game::UIExtension::GetUIForm(game::UIFormId::HomeForm));
    }

private:
    // Taps the middle of a node's rectangle; false when there is no node.
    bool TapNode(engine::Node* node) {
        if (node == nullptr) return false;
        const auto& rect = node->Transform();
        App().Tap(rect.LocalToWorld(rect.GetRect().Center()));
        App().StepFrames(2);
        return true;
    }
    bool InMain() const {
        return dynamic_cast<game::ProcedureMain*>(
                   game::GameEntry::Procedure().CurrentProcedure()) != nullptr;
    }
    bool LoadingScreenShowing() {
        return !App().Root().GetComponentsInChildren<game::LoadingLayer>(false).empty();
    }
    bool BoardReady(int stage) {
        const auto& service = game::GameService::Instance();
        return Board() != nullptr && service.CurStageId == stage &&
               service.CheckGameEnd() == game::GameState::Continue &&
               !game::UIExtension::HasUIForm(game::UIFormId::StageSuccessForm) &&
               !LoadingScreenShowing();
    }

    std::filesystem::path m_Dir;
    std::unique_ptr<game::GameApplication> m_Game;
    bool m_Ok = false;
};

}  // namespace bench
