/*
 * Expands the configuration into a flat list of picture jobs: numbered stages first, then
 * consecutive days, then the theme albums. Each job carries its atlas name, background name, one
 * foreground name per difference, a scene kind and its own seed. Everything is derived from the
 * configuration and the master seed, so the same inputs give the same plan. The number of
 * foreground names is also how many differences the builder later requires.
 */
#include "picgen/ContentPlan.h"

#include <algorithm>
#include <cctype>

#include "picgen/AtlasNames.h"
#include "picgen/CalendarDay.h"
#include "picgen/Rng.h"

namespace picgen {

namespace {

std::string Lower(std::string s) {
    // The cast to unsigned char matters because std::tolower is undefined for negative values,
    // which bytes of non-ASCII text can be.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Consecutive stages get different kinds of scene; each run of twelve uses every kind once.
SceneKind StageScene(int stage, uint64_t seed) {
    if (stage == 1) return SceneKind::Landscape;
    int block = (stage - 1) / kSceneKindCount;
    std::vector<int> order(kSceneKindCount);
    for (int i = 0; i < kSceneKindCount; ++i) order[i] = i;
    // Seeding from the block number lets each stage rebuild its block's order on its own, with no
    // state carried between calls. With twelve kinds, stage 14 reads position 1 of block 1.
    Rng rng(Rng::Mix(seed, 0x5CE7E000ull + static_cast<uint64_t>(block)));
    rng.Shuffle(order);
    return static_cast<SceneKind>(order[(stage - 1) % kSceneKindCount]);
}

}  // namespace

std::vector<SceneKind> ContentPlan::ThemeScenes(const std::string& themeName, int themeIndex) {
    struct Match {
        const char* word;
        std::vector<SceneKind> scenes;
    };
    static const std::vector<Match> kMatches = {
        {"home", {SceneKind::Room, SceneKind::Kitchen}},
        {"harbor", {SceneKind::Seaside, SceneKind::Town}},
        {"sea", {SceneKind::Seaside, SceneKind::Underwater}},
        {"forest", {SceneKind::Forest}},
        {"sweet", {SceneKind::Kitchen}},
        {"space", {SceneKind::Space}},
        {"quest", {SceneKind::Landscape, SceneKind::Forest}},
        {"stadium", {SceneKind::Town, SceneKind::Garden}},
        {"winter", {SceneKind::Winter}},
        {"lab", {SceneKind::Room, SceneKind::Space}},
        {"farm", {SceneKind::Farm}},
        {"magic", {SceneKind::CityNight, SceneKind::Landscape}},
        {"robot", {SceneKind::Room, SceneKind::CityNight}},
        {"picnic", {SceneKind::Garden, SceneKind::Landscape}},
        {"city", {SceneKind::CityNight, SceneKind::Town}},
        {"garden", {SceneKind::Garden}},
        {"ocean", {SceneKind::Underwater}},
    };
    std::string name = Lower(themeName);
    // The first word found anywhere in the name wins, so the order of the table decides between
    // several matches: "Theme_Seaside" stops at "sea". Names that match nothing take a kind by
    // album index, so the returned list is never empty.
    for (const Match& m : kMatches) {
        if (name.find(m.word) != std::string::npos) return m.scenes;
    }
    return {static_cast<SceneKind>(themeIndex % kSceneKindCount)};
}

ContentPlan ContentPlan::Make(const ContentConfig& config, uint64_t seed) {
    ContentPlan plan;
    plan.stageNum = config.stageNum;
    plan.minPatch = config.MinPatchSize();
    for (int n = 1; n <= config.stageNum; ++n) {
        Picture p;
        p.kind = "stage";
        p.id = n;
        p.atlas = AtlasNames::StageAtlas(n);
        p.bgName = AtlasNames::StageBg(n);
        for (int k = 1; k <= config.StageDifferences(n); ++k)
            p.fgNames.push_back(AtlasNames::StageFg(n, k));
        p.scene = StageScene(n, seed);
        p.seed = Rng::Mix(seed, 0x57A6E00000ull + static_cast<uint64_t>(n));
        plan.pictures.push_back(p);
    }
    CalendarDay start{config.dailyStartYear, config.dailyStartMonth, 1};
    for (int d = 0; d < config.dailyNum; ++d) {
        // Day arithmetic carries the cycle across month ends: from 2023-09-01, d = 30 is
        // 2023-10-01.
        CalendarDay day = start.Plus(d);
        Picture p;
        p.kind = "daily";
        // Packs the date as decimal digits, so 2023-09-01 becomes 20230901, unique per day and
        // also used for the seed.
        p.id = day.year * 10000 + day.month * 100 + day.day;
        p.atlas = AtlasNames::DailyAtlas(day.year, day.month, day.day);
        p.bgName = AtlasNames::DailyBg(day.day);
        // The table is searched by atlas name, so p.atlas must be set before this call.
        int count = config.DailyDifferences(p.atlas);
        for (int k = 1; k <= count; ++k) p.fgNames.push_back(AtlasNames::DailyFg(day.day, k));
        // Steps of 5 share no factor with twelve kinds, so twelve days in a row visit each kind
        // once, starting 3, 8, 1, 6.
        p.scene = static_cast<SceneKind>((d * 5 + 3) % kSceneKindCount);
        p.seed = Rng::Mix(seed, 0xDA170000000ull + static_cast<uint64_t>(p.id));
        plan.pictures.push_back(p);
    }
    for (size_t t = 0; t < config.themes.size(); ++t) {
        const ContentConfig::Theme& theme = config.themes[t];
        // Recorded for empty albums too, so that the list's index stays equal to the theme id.
        plan.themeImageCounts.push_back(theme.imageCount);
        std::vector<SceneKind> scenes = ThemeScenes(theme.name, static_cast<int>(t));
        for (int i = 0; i < theme.imageCount; ++i) {
            Picture p;
            p.kind = "theme";
            p.id = static_cast<int>(t);
            p.picture = i;
            p.atlas = AtlasNames::ThemeAtlas(p.id, i);
            p.bgName = AtlasNames::ThemeBg(p.id, i);
            for (int k = 1; k <= ContentConfig::ThemeDifferences(i); ++k) {
                p.fgNames.push_back(AtlasNames::ThemeFg(p.id, i, k));
            }
            p.scene = scenes[static_cast<size_t>(i) % scenes.size()];
            // Theme 2, picture 3 adds 2003 to the theme base. The inputs stay distinct between
            // albums as long as none has more than 1000 pictures.
            p.seed = Rng::Mix(seed, 0x7E3E000000ull + t * 1000 + static_cast<uint64_t>(i));
            plan.pictures.push_back(p);
        }
    }
    return plan;
}

}  // namespace picgen
