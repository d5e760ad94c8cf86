#pragma once
// The play screen: the two versions of the picture one above the other (side by side in a
// window wider than tall), a tap area per
// difference and picture, rings on found differences, crosses and a lost heart on a wrong
// tap, the combo with its ten-second bar, score, target, title and hearts; zoom and pan of
// both pictures together; the hint button with its idle pulse and the first-stage
// tutorial. The rules live in the stage service; this form asks it and shows the results.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/TimerHandle.h"
#include "engine/Tween.h"
#include "engine/TweenSequence.h"
#include "game/gameplay/PlayScreenLayout.h"
#include "game/gameplay/TipsType.h"
#include "game/gameplay/Vector3.h"
#include "game/ui/UGuiForm.h"

namespace engine {
class Animator;
class Button;
class Image;
class Node;
class ParticleSystem;
class RectTransform;
class Sprite;
class SpriteAtlas;
class Text;
struct PointerEventData;
}  // namespace engine

namespace framework {
class GameEventArgs;
}

namespace game {

class DifferentBtn;
class MissBtn;
class TipsNode;
class WrongBtn;

class GameForm : public UGuiForm {
public:
    static constexpr const char* LogicName = "GameForm";
    // Slots per picture in the layout: the most differences a stage can have.
    static constexpr int SlotCount = 10;
    static constexpr float PicWidth = 1000.0f;
    static constexpr float PicHeight = 666.0f;
    static constexpr float WrongLockSeconds = 0.6666667f;
    static constexpr float ComboSeconds = 10.0f;
    static constexpr float TipsGuideSeconds = 10.0f;
    static constexpr float MinScale = 1.0f;
    static constexpr float MaxScale = 3.0f;
    // + and - zoom by this factor; an arrow key pans this far (design units).
    static constexpr float KeyZoomStep = 1.25f;
    static constexpr float KeyPanStep = 60.0f;
    // One notch of the mouse wheel over a picture zooms by this factor.
    static constexpr float WheelZoomStep = 1.15f;

    static void Register();

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // ---- the board
    void InitView();
    void InitStage();
    void SpotDifferent(engine::PointerEventData& pointerEvent, int id);
    void OnWrongClick(engine::PointerEventData& pointerEvent);
    void RechargeCombo(bool isEnforced);
    void FlyCrownAnim(int num, engine::Vec2 startPos, bool isShowSuccessAnim);
    void StartSuccessAnim();
    void AddScore();
    void RefreshScore();
    void RefreshCombo();
    void RefreshTarget();
    void RefreshHeart();
    void RefreshTipsCount();
    void ReloadTitleName();
    std::string GetCrownPath() const;
    void OnBackClick();
    void OnSettingClick();
    void OnClickLikeBtn();
    void OnClickDislikeBtn();
    void UpdateBtnsView();
    void SetGMTransformActive();
    void OnGmAction(int tag);

    // ---- hints and the tutorial
    void ShowTips(TipsType tipsType);
    void HideTips();
    void OnTipsClick();
    void GuideTips();
    void ResetTipsGuide();
    void OnGuideClick(const Vector3& pos);

    // ---- the differences a lost or quit stage leaves
    static constexpr float RevealStepSeconds = 0.7f;
    static constexpr float RevealHoldSeconds = 1.5f;
    // The slots of the differences not found, in order.
    std::vector<int> MissedSlots() const;
    // Shows the differences not found on both pictures, one after another with their rings
    // in the missed colour, the board at its full size and closed to taps; nothing is
    // recorded as found. `done` runs a moment after the last one.
    void RevealMissed(std::function<void()> done);
    bool IsRevealing() const { return m_Revealing; }

    // ---- zoom and pan
    void OnPicChanged();
    void OnScaleChange(float scale);
    void OnPositionChanged(engine::Vec2 offset);
    // Zooms both pictures by `factor` keeping the picture point under `screenPoint` in place.
    void ZoomAround(float factor, engine::Vec2 screenPoint);
    // The mouse wheel over a picture: zooms about the pointer.
    void OnWheel(const engine::PointerEventData& e);
    static engine::Vec2 GetTouchLocalPos(engine::Vec2 touchPos, const engine::RectTransform& rect);

    // ---- what the screen shows (tests and the debug view read these)
    engine::Node* Pic(int picture) const;
    engine::Node* Ring(int picture, int slot) const;
    engine::Node* Cross(int picture) const;
    DifferentBtn* Different(int picture, int slot) const;
    MissBtn* Miss(int picture, int slot) const;
    TipsNode* Tips(int picture) const;
    engine::Image* ComboBar() const { return ComboTime; }
    engine::Button* HintButton() const { return TipsBtn; }
    engine::Text* ZoomLabel(int picture) const { return picture == 1 ? ZoomText1 : ZoomText2; }
    int Combo() const { return mCombo; }
    int Score() const { return mScore; }
    float Magnification() const { return scaleOffset; }
    engine::Vec2 PicOffset() const { return curPicPos; }
    bool IsTouchMove() const { return isTouchMove; }
    bool IsLandscapeLayout() const { return m_Layout.IsLandscape(); }
    bool IsWrongLocked() const { return mWrongTimer.IsActive(); }
    bool IsTipsPulsing() const { return mTipsGuideTweener.IsActive(); }
    int PatchCount() const { return static_cast<int>(mDifferentSprites.size()); }

private:
    struct Slots {
        std::array<DifferentBtn*, SlotCount> different{};
        std::array<MissBtn*, SlotCount> miss{};
        std::array<engine::Animator*, SlotCount> rings{};
    };

    void Bind();
    void BindPicture(int picture, engine::Node& pic);
    void Subscribe();
    void Unsubscribe();
    void OnGameEvent(const void* sender, const framework::GameEventArgs& e);
    void OnCommonEvent(const void* sender, const framework::GameEventArgs& e);
    void OnGameSuccess();
    void OnGameFail();
    void OnGmSuccess();
    void OnRevive();
    void ChangeBG();
    void ShowBannerWhenReady();
    void PostLoadResourceFinish();

    // Whether a tap is judged now: no pinch in progress, hearts left, differences left.
    bool CanJudge() const;
    bool IsGuideFinished() const;
    bool IsTutorialStage() const;
    bool IsNumberedStageOne() const;
    void MarkFound(int slot);
    void ShowMissed(int slot);
    // Puts ring sprite `sprite` ("Atlas/name") on the ring's circle.
    static void SetRingLook(engine::Animator& ring, const char* sprite);
    static void SetImageLook(engine::Image& image, const char* sprite);
    // The found ring in the look the settings ask for (plain or high-contrast).
    static const char* FoundRingSprite();
    // Puts the settings' look on the found rings and the hint marks.
    void ApplyMarkLooks();
    void ApplyHint();
    void ResetView();
    void OpenGuide();
    void CollectPatches();
    void PlaceSlot(int slot);
    // Lets go of the picture in play (both pictures, every patch, the atlas) when the board
    // closes: a closed board waits in the form pool and must not keep the stage's atlas.
    void ReleaseStagePicture();
    void SortDifferentButtons(Slots& slots);
    void SetPicturesRaycast(bool on);
    void ReportStage(const char* event);
    void ReportFeedback(const char* feedback);
    void ReportLevelEnd(bool success);
    void ReturnPooled();
    void StopCombo();
    void SetLikeMarks(bool like, bool dislike);
    std::string LikeKey(const char* suffix) const;
    engine::Vec2 RingWorld(int picture, int slot) const;
    void ReadTouches(float deltaTime);
    // Keyboard play: Escape is the back button, H the hint, + and - zoom, arrows pan.
    void ReadKeys();
    // Scales the pictures down together when the room between the bars is too short.
    void FitBoard();
    void UpdateTipsGuideTime(float deltaTime);

    // ---- layout
    engine::Image* Pic1 = nullptr;
    engine::Image* Pic2 = nullptr;
    Slots m_Slots1;
    Slots m_Slots2;
    std::array<engine::Node*, 2> mWrong{};
    std::array<engine::Animator*, 2> mWrongAni{};
    engine::Animator* mHeartNode = nullptr;
    engine::Text* StageName = nullptr;
    engine::Text* TargetNum = nullptr;
    engine::Text* ScoreText = nullptr;
    engine::Text* ComboNum = nullptr;
    engine::Text* HeartNum = nullptr;
    engine::Text* ZoomText1 = nullptr;
    engine::Text* ZoomText2 = nullptr;
    engine::RectTransform* StageNameTransform = nullptr;
    engine::Image* ComboTime = nullptr;
    engine::Image* CrownFlyItem = nullptr;
    engine::Image* CrownIcon = nullptr;
    engine::Image* HeartIcon = nullptr;
    engine::Image* TipsAdIcon = nullptr;
    TipsNode* mTipsNode1 = nullptr;
    TipsNode* mTipsNode2 = nullptr;
    engine::ParticleSystem* Eff_flightItem = nullptr;
    engine::Animator* TickBtn = nullptr;
    engine::Button* BackBtn = nullptr;
    engine::Button* SettingBtn = nullptr;
    engine::Button* TipsBtn = nullptr;
    engine::Node* TipsGuideMask = nullptr;
    engine::Node* FingerPrompt = nullptr;
    engine::Text* TipsCountLabel = nullptr;
    engine::Node* logoNode = nullptr;
    std::vector<engine::Node*> GMTransform;
    engine::Node* LikeOrDislikeBtns = nullptr;
    engine::Button* LikeBtn = nullptr;
    engine::Button* DislikeBtn = nullptr;
    engine::Image* LikeImage = nullptr;
    engine::Image* DislikeImage = nullptr;
    engine::Animator* LikeAni = nullptr;
    engine::Animator* DislikeAni = nullptr;
    engine::Image* m_Bg = nullptr;
    engine::Node* m_Board = nullptr;
    engine::Node* m_Fit = nullptr;
    engine::Vec2 m_FitRoom;
    PlayScreenLayout m_Layout;

    // ---- the stage on the board
    std::vector<std::shared_ptr<engine::Sprite>> mDifferentSprites;
    std::vector<int> mDifferentIds;
    std::shared_ptr<engine::SpriteAtlas> mStageSpriteData;
    engine::TimerHandle mWrongTimer;
    int mCombo = 1;
    int mScore = 0;
    std::vector<engine::Node*> CrownFlyList;
    std::vector<engine::Node*> CrownFlyPool;
    std::vector<engine::Node*> Eff_flightList;
    std::vector<engine::Node*> Eff_flightPool;
    engine::Tween mComboTweener;
    engine::TweenSequence mTipsGuideTweener;
    bool m_Ended = false;  // a success or a failure is under way
    bool m_Revealing = false;

    // ---- zoom and pan
    engine::Vec2 curPicPos;
    engine::Vec2 lastSingleTouchPos;
    engine::Vec2 singleTouchPosOffset;
    float curPicScale = 1.0f;
    float lastPicScaleOffset = 0.0f;
    float scaleOffset = 1.0f;
    float tipsGuideTime = 0.0f;
    bool isTouchMove = false;
    bool isGuideStep3 = false;
    int guideZoomTouchStep = 0;
    bool m_Subscribed = false;
};

}  // namespace game
