#pragma once
// Asks before a picture that already holds its best result is played again (a numbered
// stage with a crown, an album picture with three crowns): the replay cannot change the
// record. Opened with the picture's LevelData; without one it closes at once.

#include <optional>

#include "game/gameplay/ResultDialog.h"
#include "game/player/LevelData.h"

namespace engine {
class Node;
}

namespace game {

class RepeatPlayNoScoreForm : public ResultDialog {
public:
    static constexpr const char* LogicName = "RepeatPlayNoScoreForm";
    static void Register();

    void OnOpen(const std::any& userData) override;

    void OnPlayClick();
    void OnCancelClick();
    // Saves the picture to the gallery, after the rewarded video when one is due.
    void OnDownloadClick();

    const std::optional<LevelData>& Level() const { return levelData; }

protected:
    void Bind(engine::FormBinding& bind) override;

private:
    std::optional<LevelData> levelData;
    engine::Node* AdTag = nullptr;
};

}  // namespace game
