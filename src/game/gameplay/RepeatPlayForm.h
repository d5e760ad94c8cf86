#pragma once
// Asks before an album picture that already has a result is played again (the result can
// still be raised). Opened with the picture's LevelData; without one it closes at once.

#include <optional>

#include "game/gameplay/ResultDialog.h"
#include "game/player/LevelData.h"

namespace game {

class RepeatPlayForm : public ResultDialog {
public:
    static constexpr const char* LogicName = "RepeatPlayForm";
    static void Register();

    void OnOpen(const std::any& userData) override;

    void OnPlayClick();
    void OnCancelClick();

    const std::optional<LevelData>& Level() const { return levelData; }

protected:
    void Bind(engine::FormBinding& bind) override;

private:
    std::optional<LevelData> levelData;
};

}  // namespace game
