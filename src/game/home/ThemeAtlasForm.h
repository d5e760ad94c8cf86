#pragma once
// An open album (form 10024): its name and title picture over its background tint, the
// crowns earned in it, the row of its styles and the grid of its pictures, three to a row, scrolled
// so that the row of the next picture to play is at the top. The bottom shows the banner when there
// is one, else the logo. Back returns to the home screen's theme page.

#include <any>

#include "engine/Math.h"
#include "game/gameplay/ThemeAtlasData.h"
#include "game/ui/UGuiForm.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace framework {
class GameEventArgs;
}

namespace game {

class ScrollList;
class ThemeBtn;

class ThemeAtlasForm : public UGuiForm {
public:
    static constexpr const char* LogicName = "ThemeAtlasForm";
    static constexpr int PerRow = 3;

    static void Register();

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void OnEscBtnClick();

    // The row the grid scrolls to on opening: the one holding the next picture to play.
    static int FrontierRow(int playedLvNum);

    const ThemeAtlasData& Data() const { return data; }
    ScrollList* StageList() const { return m_StageList; }
    ScrollList* StyleList() const { return m_StyleList; }
    engine::Text* TitleText() const { return m_TitleTxt; }
    engine::Image* TitleImage() const { return m_TitleImg; }
    engine::Node* LogoNode() const { return logoNode; }
    engine::Text* CrownText() const { return m_CrownTxt; }
    // The picture cell showing `index`, or null when no visible row shows it.
    ThemeBtn* FindCell(int index) const;
    // Whether the one-frame-late scroll to the frontier has run.
    bool FrontierPlaced() const { return !endOfFrame; }

private:
    void Bind();
    void Subscribe();
    void Unsubscribe();
    void OnHomeEvent(const void* sender, const framework::GameEventArgs& e);
    void ShowBannerWhenReady();
    void PlaceAtFrontier();
    // The crowns earned in the album out of the three per picture it can hold.
    void ShowCrownCount();

    engine::Text* m_TitleTxt = nullptr;
    engine::Image* m_TitleImg = nullptr;
    engine::Image* m_TitleLdingImg = nullptr;
    engine::Image* m_BGimg = nullptr;
    engine::Image* m_BGimg2 = nullptr;
    ScrollList* m_StageList = nullptr;
    ScrollList* m_StyleList = nullptr;
    engine::Node* logoNode = nullptr;
    engine::Text* m_CrownTxt = nullptr;
    ThemeAtlasData data;
    engine::Vec2 tmpPos;
    // Set from opening until the grid was scrolled, one frame later (once laid out).
    bool endOfFrame = false;
    bool m_Subscribed = false;
};

}  // namespace game
