// A fast fling over the home screen's stage list of 10,000 stages: ceil(10000 / 3) rows of
// three stage cells (a card, a thumbnail, a name and a lock), 268 units high with 30 between
// rows, 976 wide, on the 1080 x 1920 design canvas, drawn headless with the real UI and
// thumbnail atlases. The list is thrown with a high velocity and coasts on inertia; every
// time it slows to a quarter of that it is flicked again, turning back well before an end.
// Counters: "ms" mean frame, "worst_ms" worst frame, "ratio" = mean / the 16.7 ms budget of
// 60 fps, "worst_ratio" = worst / budget, "cells" the row objects alive (the list keeps T x
// P of them, whatever the count) and "cells_changed" (1 when that number ever moved: must
// be 0), "rows_per_s" rows refilled per second of fling.
// The row template is the home screen's when it builds here; else a row of the same shape.
// PICTAVO_BENCH_SHOT=<folder> saves the last frame of each run there.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/App.h"
#include "engine/AtlasCache.h"
#include "engine/Canvas.h"
#include "engine/ComponentFactory.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Screenshot.h"
#include "engine/ScrollRect.h"
#include "engine/SpriteAtlas.h"
#include "engine/Template.h"
#include "engine/TemplateFields.h"
#include "engine/TemplateLoader.h"
#include "engine/Text.h"
#include "game/ui/GameComponents.h"
#include "game/ui/ScrollList.h"

namespace {

namespace fs = std::filesystem;

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kStages = 10000;
constexpr int kPerRow = 3;
constexpr float kFlingSpeed = 30000.0f;  // canvas units per second

const fs::path kModules =
    fs::path(PICTAVO_CONTENT_DIR) / "resources/Assets/GameMain/QKResources/Modules";

// One stage cell: card, thumbnail, name bar with the name, lock.
nlohmann::json StageCell(int n) {
    using nlohmann::json;
    return json{
        {"name", "StageBtn" + std::to_string(n)},
        {"rect",
         {{"anchor", "left"},
          {"pivot", {0, 0.5}},
          {"pos", {(n - 1) * 338, 0}},
          {"size", {300, 268}}}},
        {"components",
         json::array({{{"type", "Image"}, {"sprite", "Home/ui_Home_cell"}, {"imageType", "sliced"}},
                      {{"type", "Button"}}})},
        {"children",
         json::array(
             {{{"name", "Frame"},
               {"rect",
                {{"anchor", "top"}, {"pos", {0, -14}}, {"pivot", {0.5, 1}}, {"size", {272, 182}}}},
               {"children",
                json::array(
                    {{{"name", "StageImg"},
                      {"rect", {{"anchor", "stretch"}}},
                      {"components",
                       json::array({{{"type", "Image"}, {"sprite", "Home/ui_Home_placeholder"}}})}},
                     {{"name", "StateIcon"},
                      {"rect", {{"anchor", "center"}, {"size", {70, 80}}}},
                      {"components",
                       json::array({{{"type", "Image"}, {"sprite", "Home/ui_Home_btn_4"}}})}}})}},
              {{"name", "NameBar"},
               {"rect",
                {{"anchor", "stretch-bottom"},
                 {"pivot", {0.5, 0}},
                 {"pos", {0, 12}},
                 {"size", {-24, 62}}}},
               {"children",
                json::array({{{"name", "Name"},
                              {"rect", {{"anchor", "stretch"}}},
                              {"components", json::array({{{"type", "Text"},
                                                           {"text", "Stage"},
                                                           {"fontSize", 40},
                                                           {"font", "Bold"},
                                                           {"color", "#8A4A1C"},
                                                           {"alignment", "center"}}})}}})}}})}};
}

std::shared_ptr<const engine::Template> OwnRowTemplate() {
    nlohmann::json root{
        {"name", "StageListItem"},
        {"rect", {{"size", {976, 268}}}},
        {"children", nlohmann::json::array({StageCell(1), StageCell(2), StageCell(3)})}};
    const nlohmann::json file{{"format", "pictavo-template"}, {"version", 1}, {"root", root}};
    engine::TemplateError error;
    return engine::Template::Parse(file.dump(), "bench:StageListItem", error);
}

// The home screen's row, drawn as it is drawn there: its cells' own logic (stage state,
// taps) is not run here, so its component types stand in as plain components.
void RegisterHomeRowStandIns() {
    for (const char* type : {"StageListItem", "StageBtn"}) {
        if (engine::ComponentFactory::Has(type)) continue;
        engine::ComponentFactory::Register(
            type, [](engine::Node& node, engine::TemplateFields& fields, engine::TemplateContext&) {
                node.AddComponent<engine::Component>();
                return fields.Finish();
            });
    }
}

// The home screen's row when its template builds here.
std::shared_ptr<const engine::Template> RowTemplate(std::string& source) {
    RegisterHomeRowStandIns();
    const fs::path home =
        fs::path(PICTAVO_SOURCE_DIR) / "assets/Modules/Home/Prefabs/StageListItem.prefab";
    engine::TemplateError error;
    if (fs::exists(home)) {
        if (auto templ = engine::Template::Load(home.string(), error)) {
            // Its components are the home screen's; without them the probe fails quietly.
            engine::Log::SetMinLevel(engine::LogLevel::Fatal);
            std::string why;
            const bool builds = engine::TemplateLoader::Build(*templ, why) != nullptr;
            engine::Log::SetMinLevel(engine::LogLevel::Warning);
            if (builds) {
                source = "home";
                return templ;
            }
        }
    }
    source = "own";
    return OwnRowTemplate();
}

// Fills one row the way the home screen does: thumbnail, name and lock of three stages.
class RowFiller {
public:
    explicit RowFiller(std::shared_ptr<engine::SpriteAtlas> thumbs) : m_Thumbs(std::move(thumbs)) {}

    void Fill(int row, engine::Node& item) {
        ++m_Refills;
        for (int c = 0; c < kPerRow; ++c) {
            engine::Node* cell = item.Child(static_cast<std::size_t>(c));
            if (cell == nullptr) continue;
            const int stage = row * kPerRow + c + 1;
            cell->SetActive(stage <= kStages);
            if (stage > kStages) continue;
            if (auto* name = Component<engine::Text>(*cell, "NameBar/Name"))
                name->SetText(std::to_string(stage));
            if (auto* img = Component<engine::Image>(*cell, "Frame/StageImg"); img && m_Thumbs) {
                const auto& sprites = m_Thumbs->GetSprites();
                img->SetSprite(sprites[static_cast<std::size_t>(stage) % sprites.size()]);
            }
            // Stages up to 60 are won (a crown, a gift on every tenth), later ones locked.
            const bool locked = stage > 60;
            SetActive(*cell, "Frame/StateIcon", locked);
            SetActive(*cell, "Frame/LockBg", locked);
            SetActive(*cell, "Frame/CrownAnim", !locked);
            SetActive(*cell, "Frame/SpecialNode", stage % 10 == 0);
            SetActive(*cell, "Frame/SpecialNode/SpecialGet", !locked);
        }
    }
    long long Refills() const { return m_Refills; }

private:
    static void SetActive(engine::Node& root, const char* path, bool active) {
        if (engine::Node* n = root.Find(path)) n->SetActive(active);
    }
    template <typename T>
    static T* Component(engine::Node& root, const char* path) {
        engine::Node* n = root.Find(path);
        return n ? n->GetComponent<T>() : nullptr;
    }
    std::shared_ptr<engine::SpriteAtlas> m_Thumbs;
    long long m_Refills = 0;
};

void BM_StageListFling(benchmark::State& state) {
    engine::Log::SetMinLevel(engine::LogLevel::Warning);
    if (!fs::is_directory(kModules)) {
        state.SkipWithError("the content build is missing");
        return;
    }
    auto app = engine::App::CreateHeadless(static_cast<int>(state.range(0)),
                                           static_cast<int>(state.range(1)));
    if (!app->Ok()) {
        state.SkipWithError("no headless renderer");
        return;
    }
    game::GameComponents::Register();
    engine::AtlasCache::Clear();
    for (const char* atlas : {"Common/Atlas/Common.atlas", "Home/Atlas/Home.atlas"})
        engine::AtlasCache::LoadFile((kModules / atlas).string());
    RowFiller filler(
        engine::AtlasCache::LoadFile((kModules / "GameStageS/Atlas/GameStageS_1.atlas").string()));

    engine::Node* canvas = app->Root().CreateChild("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->Transform().Stretch();
    // The list area of the home screen: the width of the canvas below its header.
    engine::Node* view = canvas->CreateChild("StageList");
    view->Transform().Stretch();
    view->Transform().SetOffsetMin({52, 200});
    view->Transform().SetOffsetMax({-52, -320});
    view->AddComponent<engine::Image>()->SetColor(engine::Color(1, 0.97f, 0.9f, 1));
    engine::Node* content = view->CreateChild("Content");
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->SetContent(content->Ref());
    auto* list = view->AddComponent<game::ScrollList>();
    list->rowSpace = 30;
    std::string source;
    list->SetItemTemplate(RowTemplate(source));
    list->onItemRender = [&filler](int row, engine::Node& item) { filler.Fill(row, item); };
    list->SetChildCount((kStages + kPerRow - 1) / kPerRow);
    app->StepFrames(3);  // start-up, uploads, glyph caches

    const std::size_t cells = list->Items().size();
    bool cellsChanged = false;
    float direction = 1.0f;
    list->JumpToViewItem(list->ChildCount() / 2, 0.0f);
    // A second of fling first: every thumbnail and digit has been drawn once.
    scroll->SetVelocity({0, kFlingSpeed});
    app->StepFrames(60);
    double total = 0.0;
    double worst = 0.0;
    const long long refillsBefore = filler.Refills();
    for (auto _ : state) {
        // Flick again as it slows; turn back before either end.
        const float y = content->Transform().AnchoredPosition().y;
        if (y > list->ContentSize().y - 40000.0f) direction = -1.0f;
        if (y < 40000.0f) direction = 1.0f;
        if (std::abs(scroll->Velocity().y) < kFlingSpeed * 0.25f)
            scroll->SetVelocity({0, kFlingSpeed * direction});
        const auto start = std::chrono::steady_clock::now();
        app->Step();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        total += ms;
        worst = std::max(worst, ms);
        cellsChanged = cellsChanged || list->Items().size() != cells;
    }
    const double frames = static_cast<double>(state.iterations());
    const double mean = total / frames;
    state.counters["ms"] = mean;
    state.counters["worst_ms"] = worst;
    state.counters["ratio"] = mean / kBudgetMs;
    state.counters["worst_ratio"] = worst / kBudgetMs;
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["cells_expected"] = static_cast<double>(list->TotalCount() * list->MaxPerLine());
    state.counters["cells_changed"] = cellsChanged ? 1 : 0;
    state.counters["rows_per_s"] =
        static_cast<double>(filler.Refills() - refillsBefore) / (frames / 60.0);
    state.SetLabel(source + " row template");
    // PICTAVO_BENCH_SHOT=folder keeps the last frame of each size to look at.
    if (const char* dir = std::getenv("PICTAVO_BENCH_SHOT")) {
        engine::Screenshot::SaveFrame(
            (fs::path(dir) / ("stage_list_fling_" + std::to_string(state.range(0)) + ".png"))
                .string());
    }
    engine::AtlasCache::Clear();
}
BENCHMARK(BM_StageListFling)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
