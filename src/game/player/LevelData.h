#pragma once
// Names one picture for a form (replay and download flows): a numbered stage by its
// number, or a theme picture by theme id and picture index. Never persisted.

#include "game/player/ImageType.h"

namespace game {

struct LevelData {
    // A numbered stage.
    explicit LevelData(int id) : Id(id), Tid(0), ImageType(game::ImageType::Stage) {}
    // Picture `id` (0-based) of theme `tid`.
    LevelData(int tid, int id) : Id(id), Tid(tid), ImageType(game::ImageType::Theme) {}

    int Id = 0;
    int Tid = 0;
    game::ImageType ImageType = game::ImageType::Stage;
};

}  // namespace game
