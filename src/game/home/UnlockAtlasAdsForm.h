#pragma once
// Unlocking an album without a chance (form 10026): the way to earn one (the next
// hundredth level to clear) and three rewarded videos, counted across visits; the third
// opens the album. A video that is not completed counts nothing.

#include "game/gameplay/ResultDialog.h"
#include "game/gameplay/ThemeAtlasData.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class UnlockAtlasAdsForm : public ResultDialog {
public:
    static constexpr const char* LogicName = "UnlockAtlasAdsForm";
    static void Register();

    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void OnCompleteLevelsClick();
    void OnWatchAdClick();
    void OnCancelClick();
    // The answer of the rewarded video (true: watched to the end).
    void OnAdResult(bool watched);

    // The level whose first win brings the next unlock chance: the first of 100, 200, …
    // (up to `stageNum`) without a crown, else the first multiple of 100 above `stageNum`.
    static int NextChanceStage(int stageNum);

    const ThemeAtlasData& Data() const { return m_Data; }
    engine::Text* ComLvText() const { return ComLvTxt; }
    engine::Text* AdsText() const { return AdsTxt; }

protected:
    void Bind(engine::FormBinding& bind) override;

private:
    void RefreshAdsText();

    engine::Text* ComLvTxt = nullptr;
    engine::Text* AdsTxt = nullptr;
    // The album's cover, so the player sees what the dialog opens.
    engine::Image* m_CoverImg = nullptr;
    ThemeAtlasData m_Data;
    bool m_HasData = false;
    bool m_Open = false;
    // A video is on screen: the buttons wait for its answer.
    bool m_Watching = false;
};

}  // namespace game
