#pragma once
// One album of the theme page: its cover, name and number of pictures, the corner tag,
// the progress bar of an unlocked album, the lock or completed mark otherwise, and the
// heart that keeps it on the favourites tab. A tap opens the album, or one of the two
// unlock dialogs while it is locked.

#include "engine/Component.h"
#include "game/gameplay/ThemeAtlasData.h"

namespace engine {
class Button;
class Image;
class Node;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class Themeitem : public engine::Component {
public:
    // Shows `theme`.
    void InitView(const ThemeAtlasData& theme);
    // Hides the cell (no album at its place).
    void Clear();

    void OnItemClick();
    void OnLikeToggle(bool on);

    const ThemeAtlasData& Data() const { return data; }
    bool HasData() const { return m_HasData; }
    engine::Image* ThemeImg() const { return m_ThemeImg; }
    engine::Image* LockImg() const { return m_LockImg; }
    engine::Slider* Progress() const { return m_GameProgess; }
    engine::Text* ProgressText() const { return m_GameProgessTxt; }
    engine::Image* HotTagImg() const { return m_HotTagImg; }
    engine::Toggle* LikeToggle() const { return m_LikeTog; }
    engine::Text* ImgNumText() const { return m_ImgNumTxt; }
    engine::Text* NameText() const { return m_ThemeNameTxt; }
    engine::Button* Button() const { return m_Btn; }

private:
    bool Bind();
    void ShowCover();

    engine::Image* m_ThemeImg = nullptr;
    engine::Image* m_LockImg = nullptr;
    engine::Slider* m_GameProgess = nullptr;
    engine::Text* m_GameProgessTxt = nullptr;
    engine::Image* m_HotTagImg = nullptr;
    engine::Toggle* m_LikeTog = nullptr;
    engine::Text* m_ImgNumTxt = nullptr;
    engine::Text* m_ThemeNameTxt = nullptr;
    ThemeAtlasData data;
    engine::Button* m_Btn = nullptr;
    engine::Node* m_ProgressNode = nullptr;
    // Dims the cover of a locked album.
    engine::Node* m_Veil = nullptr;
    bool m_Bound = false;
    bool m_BindOk = false;
    bool m_HasData = false;
    // Set while the view writes the heart, so only the player's taps reach the service.
    bool m_Applying = false;
};

}  // namespace game
