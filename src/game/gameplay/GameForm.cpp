/*
 * Runs the play screen: one base picture shown twice, with tap areas, miss areas and rings that
 * share a slot index across both pictures. OnOpen resets the view, subscribes to notifications and
 * builds the stage; restart and next repeat the reset and the build. Taps go to GameService, which
 * keeps hearts, finds and score, and the form copies its numbers into the labels. Win and loss
 * return as notifications, and m_Ended lets the first one count. Touch, wheel and keys change one
 * shared position and scale, which OnPicChanged limits and applies to both pictures.
 */
#include "game/gameplay/GameForm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Animator.h"
#include "engine/App.h"
#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeTweens.h"
#include "engine/ParticleSystem.h"
#include "engine/PointerEventData.h"
#include "engine/Sprite.h"
#include "engine/SpriteAtlas.h"
#include "engine/Text.h"
#include "engine/TimerManager.h"
#include "engine/TweenManager.h"
#include "framework/LocalizationComponent.h"
#include "framework/SettingComponent.h"
#include "framework/UIComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/QKDebug.h"
#include "game/app/QKEventArgs.h"
#include "game/app/QKNotification.h"
#include "game/app/UpdateResourceEventArgs.h"
#include "game/gameplay/DifferentBtn.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/gameplay/GuideData.h"
#include "game/gameplay/GuideForm.h"
#include "game/gameplay/MissBtn.h"
#include "game/gameplay/TipsNode.h"
#include "game/gameplay/WrongBtn.h"
#include "game/home/DialogForms.h"
#include "game/player/PlayerService.h"
#include "game/player/StatisticsEvent.h"
#include "game/ui/CommonFormFade.h"
#include "game/ui/FormOrientation.h"
#include "game/ui/SoundExtension.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIUtils.h"

namespace game {

using N = Constant::Notification;

namespace {

constexpr int kMusicGame = 2;
constexpr int kSoundButton = 20;
constexpr float kGuideDelay = 0.1f;
// Also the wait before a combo mode announces its win, so the last spark has reached the score
// when the win animation starts.
constexpr float kSparkFlight = 1.0f;
constexpr float kSuccessPause = 0.8f;
constexpr float kWinStep = 0.08f;
// The like and dislike marks appear this long after the button's trigger, which lets the button
// animation start first.
constexpr float kLikeMarkDelay = 0.4f;
constexpr float kDislikeMarkDelay = 0.27f;
// The ring of a found difference (plain or high-contrast), of one the player missed (told
// apart from those), and the hint mark's circle.
constexpr const char* kFoundRing = "Game/ui_Game_ring";
constexpr const char* kFoundRingContrast = "Game/ui_Game_ring_contrast";
constexpr const char* kMissedRing = "Game/ui_Game_ring_missed";
constexpr const char* kTipsCircle = "Game/ui_Game_tipscircle";
constexpr const char* kTipsCircleContrast = "Game/ui_Game_tipscircle_contrast";

// Without the core there are no settings to ask, and the plain look is used.
bool HighContrastMarks() {
    return GameEntry::HasCore() &&
           GameEntry::Setting().GetBool(Constant::Setting::HighContrastOutlines, false);
}
// One form holds two subscriptions, so each needs its own key. The same number has to be passed
// when subscribing and unsubscribing.
constexpr std::uintptr_t kGameHandler = 1;
constexpr std::uintptr_t kCommonHandler = 2;

GameService& Service() {
    return GameService::Instance();
}
GameServiceLinks& Links() {
    return GameServiceLinks::Current();
}
engine::App* App() {
    return engine::App::Current();
}

void OnEvent(int id) {
    GameServiceLinks::Call(Links().OnEvent, "OnEvent", id);
}
void Vibrate(int strength) {
    GameServiceLinks::Call(Links().Vibrate, "Vibrate", strength);
}

void Trigger(engine::Animator* animator, const char* trigger) {
    if (animator != nullptr) animator->SetTrigger(trigger);
}

void SetActive(engine::Node* node, bool active) {
    if (node != nullptr) node->SetActive(active);
}

// Takes component pointers and switches the node they sit on; a plain node pointer picks the
// overload above. Both accept null, so parts absent from the layout need no test at the call.
template <typename T>
void SetActive(T* component, bool active) {
    if (component != nullptr) component->GetNode().SetActive(active);
}

// The centre of the rectangle, not the pivot, so the result is the visual middle whatever the
// pivot is.
engine::Vec2 WorldCenter(engine::Node& node) {
    const auto& rect = node.Transform();
    return rect.LocalToWorld(rect.GetRect().Center());
}

}  // namespace

void GameForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName, [] { return std::make_unique<GameForm>(); });
}

// ------------------------------------------------------------------------------ creation

void GameForm::OnInit(const std::any& userData) {
    UGuiForm::OnInit(userData);
    Bind();
    // Side by side in a window wider than tall; the view (zoom, pan, rings) is untouched.
    if (FormOrientation* orientation = Orientation()) {
        orientation->SetHandler([this](bool landscape) {
            m_Layout.Apply(GetNode(), landscape);
            // Clearing the remembered room forces FitBoard to compute again, since the new
            // arrangement needs another scale even if the room measures the same.
            m_FitRoom = {};
            FitBoard();
            // The first-stage guide's openings stay over the difference they show.
            if (auto* guide = dynamic_cast<GuideForm*>(UIExtension::GetUIForm(UIFormId::GuideForm))) {
                const engine::Vec2 p1 = RingWorld(1, 0);
                const engine::Vec2 p2 = RingWorld(2, 0);
                guide->MoveTo({p1.x, p1.y, 0}, {p2.x, p2.y, 0});
            }
        });
    }
    for (engine::Image* pic : {Pic1, Pic2}) {
        // The picture itself takes the taps that hit no difference, and the wheel.
        auto* wrong = pic ? pic->GetNode().GetComponent<WrongBtn>() : nullptr;
        if (wrong == nullptr) continue;
        wrong->OnWrongClick = [this](engine::PointerEventData& e) { OnWrongClick(e); };
        wrong->OnWheel = [this](engine::PointerEventData& e) { OnWheel(e); };
    }
    // The callbacks are set once for the life of the form. They stay valid across stages because
    // the button passes the slot index it was given by its latest InitView.
    for (Slots* slots : {&m_Slots1, &m_Slots2}) {
        engine::Image* belong = slots == &m_Slots1 ? Pic1 : Pic2;
        for (int k = 0; k < SlotCount; ++k) {
            if (DifferentBtn* btn = slots->different[k]) {
                btn->OnDifferentClick = [this](engine::PointerEventData& e, int id) {
                    SpotDifferent(e, id);
                };
            }
            if (MissBtn* miss = slots->miss[k]) {
                // A tap on a miss area is judged exactly like a tap on the bare picture.
                miss->OnMissClick = [this](engine::PointerEventData& e) { OnWrongClick(e); };
                miss->BelongImg = belong ? belong->GetNode().Ref() : engine::NodeRef{};
            }
        }
    }
    // The template objects are the first members of the pools, so the first flight uses the
    // template itself and copies are made when flights overlap.
    if (CrownFlyItem) CrownFlyPool.push_back(&CrownFlyItem->GetNode());
    if (Eff_flightItem) Eff_flightPool.push_back(&Eff_flightItem->GetNode());
}

void GameForm::Bind() {
    engine::Node& root = GetNode();
    engine::FormBinding bind(root);
    m_Bg = bind.Get<engine::Image>("Bg");
    m_Board = bind.GetNode("Board");
    m_Fit = bind.GetNode("Board/Fit");
    Pic1 = bind.Get<engine::Image>("Board/Fit/Frame1/Pic1");
    Pic2 = bind.Get<engine::Image>("Board/Fit/Frame2/Pic2");
    // Both pictures have the same inner layout, so their parts are bound by one method with paths
    // relative to the picture.
    if (Pic1) BindPicture(1, Pic1->GetNode());
    if (Pic2) BindPicture(2, Pic2->GetNode());
    ZoomText1 = bind.Get<engine::Text>("Board/Fit/ZoomBadge1/ZoomText1");
    ZoomText2 = bind.Get<engine::Text>("Board/Fit/ZoomBadge2/ZoomText2");

    if (engine::Node* title = bind.GetNode("Top/Title")) StageNameTransform = &title->Transform();
    StageName = bind.Get<engine::Text>("Top/Title/StageName");
    BackBtn = bind.OnClick("Top/BackBtn", [this] { OnBackClick(); });
    SettingBtn = bind.OnClick("Top/SettingBtn", [this] { OnSettingClick(); });
    mHeartNode = bind.Get<engine::Animator>("Top/Stats/Heart");
    HeartIcon = bind.Get<engine::Image>("Top/Stats/Heart/HeartIcon");
    HeartNum = bind.Get<engine::Text>("Top/Stats/Heart/HeartNum");
    TargetNum = bind.Get<engine::Text>("Top/Stats/Target/TargetNum");
    TickBtn = bind.Get<engine::Animator>("Top/Stats/Score");
    CrownIcon = bind.Get<engine::Image>("Top/Stats/Score/CrownIcon");
    ScoreText = bind.Get<engine::Text>("Top/Stats/Score/ScoreText");
    ComboNum = bind.Get<engine::Text>("Top/Stats/Combo/ComboNum");
    ComboTime = bind.Get<engine::Image>("Top/Stats/Combo/Bar/ComboTime");

    Eff_flightItem = bind.Get<engine::ParticleSystem>("Fx/Eff_flightItem");
    CrownFlyItem = bind.Get<engine::Image>("Fx/CrownFlyItem");
    TipsGuideMask = bind.GetNode("TipsGuideMask");
    FingerPrompt = bind.GetNode("FingerPrompt");

    LikeOrDislikeBtns = bind.GetNode("Bottom/LikeOrDislikeBtns");
    LikeBtn = bind.OnClick("Bottom/LikeOrDislikeBtns/LikeBtn", [this] { OnClickLikeBtn(); });
    DislikeBtn =
        bind.OnClick("Bottom/LikeOrDislikeBtns/DislikeBtn", [this] { OnClickDislikeBtn(); });
    LikeImage = bind.Get<engine::Image>("Bottom/LikeOrDislikeBtns/LikeBtn/LikeImage");
    DislikeImage = bind.Get<engine::Image>("Bottom/LikeOrDislikeBtns/DislikeBtn/DislikeImage");
    LikeAni = bind.Get<engine::Animator>("Bottom/LikeOrDislikeBtns/LikeBtn");
    DislikeAni = bind.Get<engine::Animator>("Bottom/LikeOrDislikeBtns/DislikeBtn");
    TipsBtn = bind.OnClick("Bottom/TipsBtn", [this] { OnTipsClick(); });
    TipsAdIcon = bind.Get<engine::Image>("Bottom/TipsBtn/TipsAdIcon");
    TipsCountLabel = bind.Get<engine::Text>("Bottom/TipsBtn/Count/TipsCountLabel");
    logoNode = bind.GetNode("Bottom/BannerSpot/Logo");
    if (engine::Node* gm = bind.GetNode("Bottom/GM")) {
        for (std::size_t i = 0; i < gm->ChildCount(); ++i) {
            engine::Node* child = gm->Child(i);
            GMTransform.push_back(child);
            // Tags count from 1 in child order, and OnGmAction relies on that: the first child
            // shows the differences, the second wins the stage. Reordering the children changes
            // what they do.
            const int tag = static_cast<int>(i) + 1;
            if (auto* button = child->GetComponent<engine::Button>()) {
                button->onClick.Add([this, tag] { OnGmAction(tag); });
            }
        }
    }
    // A failed binding is logged and the form carries on, so code that uses the bound members has
    // to allow for null.
    if (!bind.Ok()) engine::Log::Error(bind.Error());
}

void GameForm::BindPicture(int picture, engine::Node& pic) {
    engine::FormBinding bind(pic);
    Slots& slots = picture == 1 ? m_Slots1 : m_Slots2;
    for (int k = 0; k < SlotCount; ++k) {
        // Slot names count from 0, as in Miss0, Diff0 and Ring0. One k joins the three parts, and
        // the same k on the other picture is the same difference.
        const std::string n = std::to_string(k);
        slots.miss[k] = bind.Get<MissBtn>("MissGroup/Miss" + n);
        slots.different[k] = bind.Get<DifferentBtn>("DiffGroup/Diff" + n);
        slots.rings[k] = bind.Get<engine::Animator>("Rings/Ring" + n);
    }
    // Pictures are numbered 1 and 2, the arrays from 0.
    mWrongAni[picture - 1] = bind.Get<engine::Animator>("Wrong");
    mWrong[picture - 1] = bind.GetNode("Wrong");
    (picture == 1 ? mTipsNode1 : mTipsNode2) = bind.Get<TipsNode>("TipsNode");
    if (!bind.Ok()) engine::Log::Error(bind.Error());
}

// ------------------------------------------------------------------------ open and close

void GameForm::OnOpen(const std::any& userData) {
    UGuiForm::OnOpen(userData);
    if (StageNameTransform) {
        // The title area sits a little lower under a notch.
        const float bottom = IsIphoneXDevice() ? -30.0f : -3.4f;
        StageNameTransform->SetOffsetMin({StageNameTransform->OffsetMin().x, bottom});
    }
    SoundExtension::PlayMusic(kMusicGame);
    // InitView has to come before InitStage: it hides the slot buttons, and InitStage then shows
    // the ones this stage uses. In the other order the new stage would have no tap areas.
    InitView();
    Subscribe();
    InitStage();
    // A new player comes here straight from the loading screen. A returning one normally
    // comes through the home screen, which ends the loading screen itself; the loading
    // screen ignores a second end, so the play screen always sends it and nobody can be
    // left behind a loading screen that swallows every tap.
    PostLoadResourceFinish();
    UpdateBtnsView();
    SetGMTransformActive();
    ShowBannerWhenReady();
    // The layout may have changed while the form was closed, so the scale is worked out afresh.
    m_FitRoom = {};
    FitBoard();
}

void GameForm::OnClose(bool isShutdown, const std::any& userData) {
    // Notifications are cut off first, so none can start a stage or an animation while the views
    // are being let go.
    Unsubscribe();
    ReturnPooled();
    ResetTipsGuide();
    // ResetTipsGuide returns early during the tutorial's hint step, so the pulse is ended here in
    // its own right.
    mTipsGuideTweener.Kill();
    StopCombo();
    mWrongTimer.Cancel();
    // Cancels what is still pending for this node, such as the guide delay, the win steps and the
    // delayed win notice; their callbacks hold a plain pointer to the form.
    if (engine::App* app = App()) app->Timers().CancelAll(&GetNode());
    // The form gives up its sprites and its atlas reference first, then the service gives up its
    // own. A reference left behind here would keep the stage's picture in memory.
    ReleaseStagePicture();
    Service().ReleaseStageAtlas();
    UGuiForm::OnClose(isShutdown, userData);
}

// Shared pointers to the atlas and its sprites sit in the two pictures, the difference buttons and
// the patch lists as well as in the atlas member, so dropping that member alone would not free the
// picture.
void GameForm::ReleaseStagePicture() {
    for (engine::Image* pic : {Pic1, Pic2}) {
        if (pic) pic->SetSprite(nullptr);
    }
    for (Slots* slots : {&m_Slots1, &m_Slots2}) {
        for (DifferentBtn* btn : slots->different) {
            if (btn) btn->ReleaseView();
        }
    }
    mDifferentSprites.clear();
    mDifferentIds.clear();
    mStageSpriteData.reset();
}

void GameForm::Subscribe() {
    // Opening and closing may each come twice in a row; the flag keeps one handler per event and
    // avoids removing a handler that is not there.
    if (m_Subscribed) return;
    m_Subscribed = true;
    QKNotification::SubscribeNotification(
        N::EventId_Game, QKNotification::Key(this, kGameHandler),
        [this](const void* s, const framework::GameEventArgs& e) { OnGameEvent(s, e); });
    QKNotification::SubscribeNotification(
        N::EventId_Common, QKNotification::Key(this, kCommonHandler),
        [this](const void* s, const framework::GameEventArgs& e) { OnCommonEvent(s, e); });
}

void GameForm::Unsubscribe() {
    if (!m_Subscribed) return;
    m_Subscribed = false;
    QKNotification::UnsubscribeNotification(N::EventId_Game,
                                            QKNotification::Key(this, kGameHandler));
    QKNotification::UnsubscribeNotification(N::EventId_Common,
                                            QKNotification::Key(this, kCommonHandler));
}

void GameForm::PostLoadResourceFinish() {
    // The loading layer closes on this; a new player comes here straight from it.
    QKDebug::LogD("GameForm: loading finished (first-stage tutorial)");
    UpdateResourceEventArgs::Post(this, UpdateResourceEventType::LoadResourceFinish);
}

void GameForm::ShowBannerWhenReady() {
    // With no banner loaded the logo keeps its place. A banner that turns up later hides it
    // through the Home_ShowBanner notification.
    if (!Service().IsBannerLoaded()) return;
    // The banner takes the logo's place at the bottom.
    GameServiceLinks::Call(Links().ShowAdToConfig, "ShowAdToConfig", AdsType::AT_Banner_Bottom,
                           std::string(Constant::AD::ba_001), [](CallBackStatus) {});
    SetActive(logoNode, false);
}

// -------------------------------------------------------------------------------- views

void GameForm::InitView() {
    ResetTipsGuide();
    const bool guideDone = IsGuideFinished();
    // Hints on the first numbered stage cost nothing, so the ad icon would mislead there.
    SetActive(TipsAdIcon, !IsNumberedStageOne());
    // Until the first guide is finished the player can neither leave the stage nor open the
    // settings from here.
    SetActive(BackBtn, guideDone);
    SetActive(SettingBtn, guideDone);
    for (engine::Node* cross : mWrong) SetActive(cross, false);
    ReloadTitleName();
    // The combo is the multiplier handed to the service, so its resting value is 1 and not 0.
    mCombo = 1;
    mScore = Service().CurScore;
    // Allows a new verdict; while this stays true, win and loss notifications are ignored.
    m_Ended = false;
    StopCombo();
    if (ComboTime) ComboTime->SetFillAmount(0.0f);
    for (Slots* slots : {&m_Slots1, &m_Slots2}) {
        for (int k = 0; k < SlotCount; ++k) {
            SetActive(slots->different[k], false);
            SetActive(slots->miss[k], false);
        }
    }
    RefreshTipsCount();
    RefreshScore();
    RefreshCombo();
    RefreshTarget();
    RefreshHeart();
    HideTips();
    UpdateBtnsView();
}

void GameForm::ReloadTitleName() {
    if (StageName == nullptr) return;
    const GameService& service = Service();
    StageName->SetText(service.CurMode().Title(service.CurPicture()));
}

std::string GameForm::GetCrownPath() const {
    const GameService& service = Service();
    // The top crown needs the exact score and is tested first, because such a score would also
    // pass a gold limit at or below it. A score of at least silver but under gold falls through to
    // the last line.
    if (mScore == service.ScoreColourful) return "Common/ui_Common_crown_4_2";
    if (mScore >= service.ScoreGold) return "Common/ui_Common_crown_3_2";
    if (mScore < service.ScoreSilver) return "Common/ui_Common_crown_1_2";
    return "Common/ui_Common_crown_2_2";
}

void GameForm::AddScore() {
    ++mScore;
    RefreshScore();
}

void GameForm::RefreshScore() {
    if (ScoreText) ScoreText->SetText(std::to_string(mScore));
    if (CrownIcon) UIUtils::ReplaceImageAtlasInModules(CrownIcon, GetCrownPath());
}

void GameForm::RefreshCombo() {
    if (ComboNum) ComboNum->SetText("X" + std::to_string(mCombo));
}

void GameForm::RefreshTarget() {
    if (TargetNum == nullptr) return;
    TargetNum->SetText(std::to_string(Service().CurSpotNum) + "/" +
                       std::to_string(GameService::TargetDifferentNum));
}

void GameForm::RefreshHeart() {
    const int hearts = Service().CurHeartNum;
    if (HeartNum) HeartNum->SetText("x" + std::to_string(hearts));
    // Three hearts fill the icon: 2 hearts give 2 / 3, about 0.67, and 0 empties it.
    if (HeartIcon) HeartIcon->SetFillAmount(static_cast<float>(hearts) / 3.0f);
}

void GameForm::RefreshTipsCount() {
    if (TipsCountLabel == nullptr) return;
    const int count = PlayerService::Instance().Data.TipsCount;
    // With no hints left the label offers an ad instead of showing 0, matching what OnTipsClick
    // then does. Without localization the literal is used.
    if (count > 0) {
        TipsCountLabel->SetText(std::to_string(count));
        return;
    }
    TipsCountLabel->SetText(
        GameEntry::HasLocalization() ? GameEntry::Localization().GetString("ADKey") : "AD");
}

// ------------------------------------------------------------------------ building a stage

void GameForm::InitStage() {
    lastPicScaleOffset = 0.0f;
    scaleOffset = 1.0f;
    ResetView();
    // The form holds its own reference, so the sprites stay valid until ReleaseStagePicture lets
    // go of them or the next stage replaces them.
    mStageSpriteData = Service().CurStageAtlas;
    std::shared_ptr<engine::Sprite> base;
    if (mStageSpriteData) base = mStageSpriteData->GetSprite(Service().CurBgName());
    // A stage without its base picture is still built; the pictures then get an empty sprite.
    if (!base)
        engine::Log::Warning("GameForm: the stage atlas has no base picture '" +
                             Service().CurBgName() + "'");
    for (engine::Image* pic : {Pic1, Pic2}) {
        if (pic) pic->SetSprite(base);
    }
    CollectPatches();
    for (int k = 0; k < SlotCount; ++k) PlaceSlot(k);
    SortDifferentButtons(m_Slots1);
    SortDifferentButtons(m_Slots2);
    if (engine::App* app = App()) {
        // OpenGuide decides for itself whether a guide is due, so the timer starts on every stage.
        // Being owned by the node, it is cancelled when the form closes.
        app->Timers().Once(
            kGuideDelay, [this] { OpenGuide(); }, engine::TimerManager::Clock::Game,
            engine::TimerManager::OwnedBy(GetNode()));
    }
    ReportStage("Enter");
}

// Fills the two parallel lists that define the slots: entry k is the sprite and the patch number
// of slot k.
void GameForm::CollectPatches() {
    mDifferentSprites.clear();
    mDifferentIds.clear();
    const int target = GameService::TargetDifferentNum;
    std::vector<int> order;
    // The tutorial walks the first picture's differences in a teaching order.
    if (IsTutorialStage()) order = {1, 3, 2, 4, 5};
    // Adds the numbers the teaching order lacks, and the step after it drops those past the
    // target. In the tutorial a target of 6 gives 1, 3, 2, 4, 5, 6 and a target of 3 gives 1, 3,
    // 2; other stages simply count up.
    for (int i = 1; i <= target; ++i) {
        if (std::find(order.begin(), order.end(), i) == order.end()) order.push_back(i);
    }
    std::erase_if(order, [target](int i) { return i > target; });
    const std::string fg = Service().CurFgName();
    for (int i : order) {
        std::shared_ptr<engine::Sprite> patch;
        if (mStageSpriteData) patch = mStageSpriteData->GetSprite(GameService::GetPatchName(fg, i));
        // A missing patch leaves no gap. If number 2 is absent from 1, 2, 3, the patches 1 and 3
        // take slots 0 and 1, so a slot index must not be read as a patch number.
        if (!patch || !patch->pictureRect) {
            QKDebug::LogWarning(fg + "_" + std::to_string(i) + " 找不到");
            continue;
        }
        // Tested before adding, because the slot arrays have a fixed size and a further entry
        // would be indexed past their end.
        if (static_cast<int>(mDifferentSprites.size()) == SlotCount) {
            engine::Log::Warning("GameForm: the layout holds " + std::to_string(SlotCount) +
                                 " differences; '" + GameService::GetPatchName(fg, i) +
                                 "' is not shown");
            break;
        }
        mDifferentSprites.push_back(patch);
        mDifferentIds.push_back(i);
    }
}

// Prepares slot k on both pictures, including slots this stage leaves empty, which are switched
// off so nothing of the previous stage shows.
void GameForm::PlaceSlot(int k) {
    const bool used = k < PatchCount();
    // The rectangle can be read without a test because CollectPatches accepts a sprite only if it
    // has one.
    const engine::Rect patch = used ? *mDifferentSprites[k]->pictureRect : engine::Rect{};
    for (int picture = 1; picture <= 2; ++picture) {
        Slots& slots = picture == 1 ? m_Slots1 : m_Slots2;
        if (engine::Animator* ring = slots.rings[k]) {
            // A ring may still be animating from the last stage; a running tween would go on
            // changing it after the reset.
            if (engine::App* app = App()) engine::NodeTweens::Kill(app->Tweens(), ring->GetNode());
            ring->Stop();
            ring->GetNode().SetActive(false);
            // The ring may still wear the missed look of an earlier reveal.
            SetRingLook(*ring, FoundRingSprite());
            if (used) {
                auto& rect = ring->GetNode().Transform();
                // With both anchors in the lower-left corner, the anchored position is in the same
                // units as the patch rectangle, so its centre can be used directly.
                rect.SetAnchors({0, 0}, {0, 0});
                rect.SetAnchoredPosition(patch.Center());
            }
        }
        if (DifferentBtn* btn = slots.different[k]) {
            btn->GetNode().SetActive(used);
            // A slot this stage leaves empty keeps nothing of an earlier stage's atlas.
            if (used)
                btn->InitView(mDifferentSprites[k], k, picture == 2);
            else
                btn->ReleaseView();
        }
        if (MissBtn* miss = slots.miss[k]) {
            miss->GetNode().SetActive(used);
            if (used) miss->InitView(mDifferentSprites[k], k, picture == 2);
        }
    }
}

void GameForm::SortDifferentButtons(Slots& slots) {
    std::vector<DifferentBtn*> used;
    for (int k = 0; k < PatchCount(); ++k) {
        if (slots.different[k]) used.push_back(slots.different[k]);
    }
    // Compares lower edges, as the buttons have their pivot in the lower-left corner. Heights 300,
    // 200, 100 are each moved to the front of the child list in turn and end as 100, 200, 300. Of
    // two equal heights the lower slot ends later.
    std::stable_sort(used.begin(), used.end(), [](DifferentBtn* a, DifferentBtn* b) {
        return a->GetNode().Transform().AnchoredPosition().y >
               b->GetNode().Transform().AnchoredPosition().y;
    });
    // Each goes to the front in turn, so the highest-placed area ends last and takes a tap
    // where two areas overlap.
    for (DifferentBtn* btn : used) btn->GetNode().SetAsFirstSibling();
}

void GameForm::OpenGuide() {
    // Nothing to point at without patches, and nothing to teach once the guide is done.
    if (IsGuideFinished() || PatchCount() == 0) return;
    // The guide points at slot 0, which holds patch 1 in the teaching order. OnGuideClick marks
    // the same slot, so the two have to change together.
    const engine::Vec2 p1 = RingWorld(1, 0);
    const engine::Vec2 p2 = RingWorld(2, 0);
    GuideData data;
    data.Guide1Pos = {p1.x, p1.y, 0};
    data.Guide2Pos = {p2.x, p2.y, 0};
    data.Guide1Click = [this](const Vector3& pos) { OnGuideClick(pos); };
    data.Guide2Click = [this](const Vector3& pos) { OnGuideClick(pos); };
    UIExtension::OpenUIForm(UIFormId::GuideForm, data);
    ShowTips(TipsType::Click);
}

// -------------------------------------------------------------------------------- taps

bool GameForm::CanJudge() const {
    const GameService& service = Service();
    return !isTouchMove && service.CurHeartNum > 0 &&
           service.CurSpotNum < GameService::TargetDifferentNum;
}

// Closes the slot on both pictures at once. If one side were left open, the same difference could
// be counted again on the other picture.
void GameForm::MarkFound(int slot) {
    for (Slots* slots : {&m_Slots1, &m_Slots2}) {
        if (DifferentBtn* btn = slots->different[slot]) btn->SetIsClick();
        if (engine::Animator* ring = slots->rings[slot]) {
            SetRingLook(*ring, FoundRingSprite());
            ring->GetNode().SetActive(true);
            ring->SetTrigger("Spot");
        }
    }
}

const char* GameForm::FoundRingSprite() {
    return HighContrastMarks() ? kFoundRingContrast : kFoundRing;
}

void GameForm::ApplyMarkLooks() {
    const char* found = FoundRingSprite();
    for (int k = 0; k < SlotCount; ++k) {
        // Slots the player missed are left out so their distinct ring is not repainted as found.
        // During a reveal that means no ring is touched; after the end it means the slots whose
        // button is still open.
        const bool missed = m_Revealing || (m_Ended && k < PatchCount() && m_Slots1.different[k] &&
                                            !m_Slots1.different[k]->IsClick());
        if (missed) continue;
        for (Slots* slots : {&m_Slots1, &m_Slots2}) {
            if (slots->rings[k]) SetRingLook(*slots->rings[k], found);
        }
    }
    const char* tips = HighContrastMarks() ? kTipsCircleContrast : kTipsCircle;
    for (TipsNode* node : {mTipsNode1, mTipsNode2}) {
        if (node != nullptr && node->TipsIcon() != nullptr) SetImageLook(*node->TipsIcon(), tips);
    }
}

void GameForm::SetRingLook(engine::Animator& ring, const char* sprite) {
    engine::Node* circle = ring.GetNode().Find("Circle");
    auto* image = circle != nullptr ? circle->GetComponent<engine::Image>() : nullptr;
    if (image != nullptr) SetImageLook(*image, sprite);
}

// Changes the sprite when it differs. The part after the slash is compared with the current
// sprite's name: for \"Game/ui_Game_ring\" that is \"ui_Game_ring\". A path without a slash is
// compared whole, as npos + 1 wraps to 0.
void GameForm::SetImageLook(engine::Image& image, const char* sprite) {
    const std::string_view path(sprite);
    const std::string_view wanted = path.substr(path.find('/') + 1);
    if (image.GetSprite() && image.GetSprite()->Name() == wanted) return;
    UIUtils::ReplaceImageAtlasInModules(&image, path);
}

std::vector<int> GameForm::MissedSlots() const {
    std::vector<int> missed;
    for (int k = 0; k < std::min(PatchCount(), SlotCount); ++k) {
        // The first picture speaks for both, since MarkFound sets the two buttons together.
        if (m_Slots1.different[k] != nullptr && !m_Slots1.different[k]->IsClick())
            missed.push_back(k);
    }
    return missed;
}

void GameForm::ShowMissed(int slot) {
    for (Slots* slots : {&m_Slots1, &m_Slots2}) {
        engine::Animator* ring = slots->rings[slot];
        if (ring == nullptr) continue;
        SetRingLook(*ring, kMissedRing);
        ring->GetNode().SetActive(true);
        ring->SetTrigger("Spot");
    }
}

// Shows the differences not found, one after another, then calls done. The stage counts as ended
// from here on, so a late win or loss notification is ignored and a late hint is not shown.
void GameForm::RevealMissed(std::function<void()> done) {
    m_Ended = true;
    m_Revealing = true;
    ResetTipsGuide();
    HideTips();
    StopCombo();
    // Back to the unzoomed view, so no ring appears outside the visible part of the pictures.
    ResetView();
    SetPicturesRaycast(false);
    const std::vector<int> missed = MissedSlots();
    // The revealing flag falls before done runs, so whatever done starts already sees a finished
    // reveal.
    auto finish = [this, done = std::move(done)] {
        m_Revealing = false;
        if (done) done();
    };
    engine::App* app = App();
    // Without an app there are no timers; the rings are shown together and done runs before this
    // method returns.
    if (app == nullptr) {
        for (int k : missed) ShowMissed(k);
        finish();
        return;
    }
    const auto owner = engine::TimerManager::OwnedBy(GetNode());
    // The first ring waits one step too. With three missed slots they appear after 1, 2 and 3
    // steps, and done follows at 3 steps plus the hold time. If the form closes before that, the
    // timers are cancelled and done is not called.
    for (std::size_t i = 0; i < missed.size(); ++i) {
        app->Timers().Once(
            RevealStepSeconds * static_cast<double>(i + 1), [this, k = missed[i]] { ShowMissed(k); },
            engine::TimerManager::Clock::Real, owner);
    }
    app->Timers().Once(RevealStepSeconds * static_cast<double>(missed.size()) + RevealHoldSeconds,
                       std::move(finish), engine::TimerManager::Clock::Real, owner);
}

// Handles a tap on a difference: close the slot, tell the service, refresh the labels, then
// arrange the win if this was the last find.
void GameForm::SpotDifferent(engine::PointerEventData& pointerEvent, int id) {
    (void)pointerEvent;
    if (!CanJudge() || id < 0 || id >= PatchCount()) return;
    // One find closes both sides, so a tap already on its way to the twin button is dropped here.
    if (m_Slots1.different[id] && m_Slots1.different[id]->IsClick()) return;
    ResetTipsGuide();
    MarkFound(id);
    GameService& service = Service();
    // The service gets the combo as it stood before this find; it is raised further down for the
    // next one. The score is then read back, as the service does the sum.
    service.SpotDifferent(true, mCombo);
    HideTips();
    RefreshTarget();
    mScore = service.CurScore;
    RefreshScore();
    const bool success = service.CheckGameEnd() == GameState::Success;
    if (service.CurMode().Combo) {
        engine::Vec2 from;
        // The spark has to leave from the picture that was tapped, so the pressed node is looked
        // for under the second picture; without a pressed node the first picture is assumed.
        const Slots& slots =
            pointerEvent.pointerPressRaycast && Pic2 &&
                    Pic2->GetNode().IsAncestorOf(pointerEvent.pointerPressRaycast.Get())
                ? m_Slots2
                : m_Slots1;
        if (DifferentBtn* btn = slots.different[id]) from = btn->ClickableWorldCenter();
        // In combo modes the win notice is sent by FlyCrownAnim when the spark lands. The other
        // branch sends it after one second by itself, so one find sends it once.
        FlyCrownAnim(1, from, success);
        ++mCombo;
        RefreshCombo();
        RechargeCombo(true);
    } else if (success) {
        if (engine::App* app = App()) {
            app->Timers().Once(
                1.0, [this] { QKNotification::Push(this, N::EventId_Game, N::Game_Success); },
                engine::TimerManager::Clock::Real, engine::TimerManager::OwnedBy(GetNode()));
        }
    }
    // In the tutorial a find leads to the hint lesson. While isGuideStep3 is set, ResetTipsGuide
    // leaves the mask and the finger in place; pressing the hint button ends the step.
    if (!IsGuideFinished()) {
        SetActive(TipsGuideMask, true);
        SetActive(FingerPrompt, true);
        isGuideStep3 = true;
    }
}

// Handles a tap that hit no difference: a cross on both pictures, a short lock on further taps,
// and one wrong answer reported to the service.
void GameForm::OnWrongClick(engine::PointerEventData& pointerEvent) {
    if (!CanJudge()) return;
    engine::Node* pressed = pointerEvent.pointerPressRaycast.Get();
    engine::Image* pic = nullptr;
    // Only a press on one of the two picture nodes counts; a press that landed on another node
    // costs nothing.
    if (Pic1 && pressed == &Pic1->GetNode()) pic = Pic1;
    if (Pic2 && pressed == &Pic2->GetNode()) pic = Pic2;
    if (pic == nullptr) return;
    ResetTipsGuide();
    // The point is relative to the tapped picture and used for both crosses, so they mark the same
    // spot even if the tap was on one side.
    const engine::Vec2 local = GetTouchLocalPos(pointerEvent.position, pic->GetNode().Transform());
    for (int i = 0; i < 2; ++i) {
        engine::Node* cross = mWrong[i];
        if (cross == nullptr) continue;
        auto& rect = cross->Transform();
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetAnchoredPosition(local);
        cross->SetActive(true);
        // Brought to the front, or patches and rings could cover the cross.
        cross->SetAsLastSibling();
        Trigger(mWrongAni[i], "Show");
    }
    mWrongTimer.Cancel();
    // Further bare taps are blocked while the cross shows, so a burst of taps cannot use up
    // several hearts at once.
    SetPicturesRaycast(false);
    if (engine::App* app = App()) {
        mWrongTimer = app->Timers().Once(
            WrongLockSeconds,
            [this] {
                SetPicturesRaycast(true);
                for (engine::Node* cross : mWrong) SetActive(cross, false);
                // The loss is announced when the cross goes, so the player sees the last mistake
                // first. The service call below has run by then, so the check sees the reduced
                // hearts.
                if (Service().CheckGameEnd() == GameState::Fail)
                    QKNotification::Push(this, N::EventId_Game, N::Game_Fail);
            },
            engine::TimerManager::Clock::Game, engine::TimerManager::OwnedBy(GetNode()));
    }
    Service().SpotDifferent(false, mCombo);
    RefreshHeart();
    Trigger(mHeartNode, "Lose");
    OnEvent(StatisticsEvent::WrongTap);
}

void GameForm::SetPicturesRaycast(bool on) {
    for (engine::Image* pic : {Pic1, Pic2}) {
        if (pic) pic->SetRaycastTarget(on);
    }
}

// Returns the local origin when the screen point cannot be mapped onto the rectangle.
engine::Vec2 GameForm::GetTouchLocalPos(engine::Vec2 touchPos, const engine::RectTransform& rect) {
    engine::Vec2 local;
    if (!rect.ScreenPointToLocalPointInRectangle(touchPos, local)) return {};
    return local;
}

// ------------------------------------------------------------------------------- combo

void GameForm::StopCombo() {
    mComboTweener.Kill();
    if (ComboTime) {
        if (engine::App* app = App()) engine::NodeTweens::Kill(app->Tweens(), ComboTime->GetNode());
    }
}

void GameForm::RechargeCombo(bool isEnforced) {
    if (ComboTime == nullptr) return;
    // A find forces a refill. A hint or a revive does not: it refills a bar that still has time
    // left, and one that has run out stays empty, so a lost combo is not brought back.
    if (ComboTime->FillAmount() <= 0.0f && !isEnforced) return;
    // The old countdown has to end first, or it would go on lowering the bar just filled.
    StopCombo();
    ComboTime->SetFillAmount(1.0f);
    // The tutorial stage keeps its combo for as long as the player needs.
    if (IsNumberedStageOne()) return;
    engine::App* app = App();
    if (app == nullptr) return;
    mComboTweener = engine::NodeTweens::Fill(app->Tweens(), *ComboTime, 0.0f, ComboSeconds);
    // Linear, so the bar's length shows the remaining time in proportion. When it is empty the
    // multiplier drops back to 1.
    mComboTweener.SetFrom(1.0f).SetEase(engine::Ease::Linear).OnComplete([this] {
        mCombo = 1;
        RefreshCombo();
    });
}

// ------------------------------------------------------------------------- spark flight

void GameForm::FlyCrownAnim(int num, engine::Vec2 startPos, bool isShowSuccessAnim) {
    (void)num;
    engine::App* app = App();
    if (app == nullptr) return;
    if (!Eff_flightPool.empty() || Eff_flightItem) {
        engine::Node* spark = nullptr;
        // A second find within the one-second flight finds the pool empty and gets a copy of the
        // template; that copy joins the pool after landing and is used again.
        if (!Eff_flightPool.empty()) {
            spark = Eff_flightPool.front();
            Eff_flightPool.erase(Eff_flightPool.begin());
        } else if (engine::Node* parent = Eff_flightItem->GetNode().Parent()) {
            // A fresh copy of the template under the same parent.
            spark = parent->CreateChild("Eff_flightItem");
            spark->Transform().SetSizeDelta(Eff_flightItem->GetNode().Transform().SizeDelta());
            auto* ps = spark->AddComponent<engine::ParticleSystem>(Eff_flightItem->Settings());
            ps->SetAdditive(Eff_flightItem->Additive());
        }
        if (spark != nullptr) {
            // Listed while in the air so ReturnPooled can fetch it back if the form closes during
            // the flight.
            Eff_flightList.push_back(spark);
            spark->SetActive(true);
            spark->SetAsLastSibling();
            spark->Transform().SetPosition(startPos);
            if (auto* ps = spark->GetComponent<engine::ParticleSystem>()) {
                // A reused spark may still hold particles from its last flight, which would show
                // up at the new start.
                ps->Clear();
                ps->Play();
            }
            // Without a score node the target is the start, so the spark plays in place.
            const engine::Vec2 to = TickBtn ? WorldCenter(TickBtn->GetNode()) : startPos;
            engine::Node* flying = spark;
            engine::NodeTweens::Move(app->Tweens(), *spark, to, kSparkFlight)
                .SetEase(engine::Ease::InOutQuad)
                .OnComplete([this, flying] {
                    auto it = std::find(Eff_flightList.begin(), Eff_flightList.end(), flying);
                    // A spark no longer listed has already been returned; adding it again would
                    // put it in the pool twice and let two flights share one node.
                    if (it == Eff_flightList.end()) return;
                    Eff_flightList.erase(it);
                    flying->SetActive(false);
                    Eff_flightPool.push_back(flying);
                    Trigger(TickBtn, "Tick");
                });
        }
    }
    if (!isShowSuccessAnim) return;
    app->Timers().Once(
        kSparkFlight, [this] { QKNotification::Push(this, N::EventId_Game, N::Game_Success); },
        engine::TimerManager::Clock::Game, engine::TimerManager::OwnedBy(GetNode()));
}

// Takes back the sparks and crowns still in the air. Their tweens are ended first so they do not
// keep moving nodes that are resting in a pool.
void GameForm::ReturnPooled() {
    engine::App* app = App();
    for (engine::Node* spark : Eff_flightList) {
        if (app) engine::NodeTweens::Kill(app->Tweens(), *spark);
        spark->SetActive(false);
        Eff_flightPool.push_back(spark);
    }
    Eff_flightList.clear();
    for (engine::Node* crown : CrownFlyList) {
        if (app) engine::NodeTweens::Kill(app->Tweens(), *crown);
        crown->SetActive(false);
        CrownFlyPool.push_back(crown);
    }
    CrownFlyList.clear();
}

// ---------------------------------------------------------------------- end of a stage

void GameForm::OnGameSuccess() {
    // The first verdict wins: a repeated win, or a win after a loss, does nothing until the stage
    // is reset or revived.
    if (m_Ended) return;
    m_Ended = true;
    // Normally the winning find recorded it already; a developer win arrives here first.
    Service().RecordVerdict(GameState::Success);
    ReportStage("Success");
    ReportLevelEnd(true);
    ResetTipsGuide();
    StartSuccessAnim();
}

// Plays the rings from left to right in pairs with a sound for each step, then opens the result
// form of the current mode.
void GameForm::StartSuccessAnim() {
    ResetView();
    std::array<std::vector<engine::Animator*>, 2> rings;
    for (int picture = 0; picture < 2; ++picture) {
        const Slots& slots = picture == 0 ? m_Slots1 : m_Slots2;
        for (engine::Animator* ring : slots.rings) {
            // Active rings are the found ones, or those OnGmSuccess switched on.
            if (ring && ring->GetNode().ActiveSelf()) rings[picture].push_back(ring);
        }
        // Sorted by horizontal position on each picture, so the wave runs across the picture and
        // not in the order of finding.
        std::stable_sort(rings[picture].begin(), rings[picture].end(),
                         [](engine::Animator* a, engine::Animator* b) {
                             return a->GetNode().Transform().AnchoredPosition().x <
                                    b->GetNode().Transform().AnchoredPosition().x;
                         });
    }
    engine::App* app = App();
    if (app == nullptr) return;
    const auto owner = engine::TimerManager::OwnedBy(GetNode());
    // The longer list sets the number of steps; where the other picture has no ring at i, the null
    // is ignored by Trigger.
    const std::size_t count = std::max(rings[0].size(), rings[1].size());
    for (std::size_t i = 0; i < count; ++i) {
        engine::Animator* a = i < rings[0].size() ? rings[0][i] : nullptr;
        engine::Animator* b = i < rings[1].size() ? rings[1][i] : nullptr;
        // Sound ids run upwards from 10 with the steps, so five rings need the sounds 10 to 14.
        const int sound = 10 + static_cast<int>(i);
        app->Timers().Once(
            kWinStep * static_cast<double>(i),
            [a, b, sound] {
                Trigger(a, "Win");
                Trigger(b, "Win");
                SoundExtension::PlaySoundById(sound, false, SoundExtension::SoundGroupName);
            },
            engine::TimerManager::Clock::Game, owner);
    }
    // With five rings the triggers come at 0, 0.08, 0.16, 0.24 and 0.32 seconds, and the result
    // form at 5 * 0.08 + 0.8 = 1.2 seconds.
    app->Timers().Once(
        kWinStep * static_cast<double>(count) + kSuccessPause,
        [] {
            // The result was recorded by the find that won; this only shows it.
            UIExtension::OpenUIForm(Service().CurMode().ResultForm);
            engine::Log::Info("GameForm: stage won, result form requested");
        },
        engine::TimerManager::Clock::Game, owner);
}

void GameForm::OnGameFail() {
    if (m_Ended) return;
    m_Ended = true;
    // The tap that took the last heart recorded the loss; this only shows it.
    Service().RecordVerdict(GameState::Fail);
    ReportStage("Lose");
    ReportLevelEnd(false);
    ResetTipsGuide();
    UIExtension::OpenUIForm(UIFormId::FailForm);
    engine::Log::Info("GameForm: stage lost, fail form requested");
    // The bar keeps its remaining fill while the fail form is up, and OnRevive uses that to decide
    // whether the combo goes on.
    StopCombo();
}

// Wins without finds: the rings are switched on so the win animation has something to play, then
// the normal win notification is sent. The button flags are left alone.
void GameForm::OnGmSuccess() {
    for (int k = 0; k < std::min(GameService::TargetDifferentNum, SlotCount); ++k) {
        for (Slots* slots : {&m_Slots1, &m_Slots2}) SetActive(slots->rings[k], true);
    }
    QKNotification::Push(this, N::EventId_Game, N::Game_Success);
}

void GameForm::OnRevive() {
    // Cleared so the revived stage can be won or lost again.
    m_Ended = false;
    RechargeCombo(false);
    RefreshCombo();
    RefreshHeart();
    // The score is taken from the service again, which stays the source of it across the revive.
    mScore = Service().CurScore;
    RefreshScore();
}

void GameForm::ReportStage(const char* event) {
    const GameModeInfo& mode = Service().CurMode();
    mode.Report(Service().CurPicture(), "Event", event, mode.BoardVersionParam);
}

void GameForm::ReportFeedback(const char* feedback) {
    const GameModeInfo& mode = Service().CurMode();
    mode.Report(Service().CurPicture(), "Feedback", feedback, mode.BoardVersionParam);
}

void GameForm::ReportLevelEnd(bool success) {
    if (success) return;  // the stage service's analytics seam carries failures only
    const GameService& service = Service();
    const GameModeInfo& mode = service.CurMode();
    if (mode.StatsParam == nullptr) return;
    GameServiceLinks::Call(Links().OnProcessFailAction, "OnProcessFailAction",
                           mode.StatsParam + mode.StatsValue(service.CurPicture()), std::string(),
                           std::string(), 0);
}

// ------------------------------------------------------------------------ notifications

void GameForm::OnGameEvent(const void* sender, const framework::GameEventArgs& e) {
    (void)sender;
    // Other event arguments give null here and are ignored.
    const QKEventArgs* args = QKEventArgs::IsExactly(e);
    if (args == nullptr) return;
    const std::string& key = args->EventType;
    if (key == N::Game_Success) {
        OnGameSuccess();
    } else if (key == N::Game_Fail) {
        OnGameFail();
    } else if (key == N::Game_Resume) {
        // Continues the countdown that the back and settings buttons paused.
        mComboTweener.Play();
        ApplyMarkLooks();  // the settings page may have switched the look
    } else if (key == N::Game_GmSuccess) {
        OnGmSuccess();
    } else if (key == N::Game_Restart || key == N::Game_Next) {
        // The same order as in OnOpen: hide the slots first, then build the stage.
        InitView();
        InitStage();
        if (key == N::Game_Next) ShowBannerWhenReady();
    } else if (key == N::Game_ShowDiff) {
        for (Slots* slots : {&m_Slots1, &m_Slots2}) {
            for (DifferentBtn* btn : slots->different) {
                if (btn) btn->ShowGMRang();
            }
        }
    } else if (key == N::Game_Revive) {
        OnRevive();
    } else if (key == N::Game_GM_View) {
        SetGMTransformActive();
    } else if (key == N::ChangeBG) {
        ChangeBG();
    }
}

void GameForm::OnCommonEvent(const void* sender, const framework::GameEventArgs& e) {
    (void)sender;
    const QKEventArgs* args = QKEventArgs::IsExactly(e);
    if (args == nullptr) return;
    const std::string& key = args->EventType;
    // Both texts set from code are made again in the new language; the hint label changes just
    // when it shows the ad text.
    if (key == N::Refresh_Language) {
        RefreshTipsCount();
        ReloadTitleName();
    } else if (key == N::Refresh_Tips) {
        RefreshTipsCount();
    } else if (key == N::Home_ShowBanner) {
        SetActive(logoNode, false);
    }
}

void GameForm::ChangeBG() {
    if (m_Bg == nullptr) return;
    // The debug form's backdrops: the game's own background variants, or plain black.
    switch (GameService::BgType) {
        case 0:
            UIUtils::ReplaceImageAtlasInModules(m_Bg, "Common/ui_Common_bg_5");
            // The black choice works through the tint alone, so the choices with a picture have to
            // set white again or they would stay black.
            m_Bg->SetColor(engine::Color::White());
            break;
        case 1:
            m_Bg->SetColor(engine::Color::Black());
            break;
        case 2:
            UIUtils::ReplaceImageAtlasInModules(m_Bg, "Common/ui_Common_bg_2");
            m_Bg->SetColor(engine::Color::White());
            break;
        case 3:
            UIUtils::ReplaceImageAtlasInModules(m_Bg, "Common/ui_Common_bg_4");
            m_Bg->SetColor(engine::Color::White());
            break;
        default:
            break;
    }
}

// ------------------------------------------------------------------ back, settings, likes

void GameForm::OnBackClick() {
    SoundExtension::PlaySoundById(kSoundButton, false, SoundExtension::SoundGroupName);
    UIExtension::OpenUIForm(UIFormId::QuitForm);
    // The countdown waits while the quit form is open; Game_Resume starts it again.
    mComboTweener.Pause();
    OnEvent(Service().CurMode().BackEvent);
}

void GameForm::OnSettingClick() {
    SoundExtension::PlaySoundById(kSoundButton, false, SoundExtension::SoundGroupName);
    UIExtension::OpenUIForm(UIFormId::SettingForm);
    mComboTweener.Pause();
}

// The key is built from the picture, so like and dislike are remembered for each picture
// separately.
std::string GameForm::LikeKey(const char* suffix) const {
    const GameService& service = Service();
    return service.CurMode().LikeKey(service.CurPicture()) + suffix;
}

void GameForm::SetLikeMarks(bool like, bool dislike) {
    SetActive(LikeImage, like);
    SetActive(DislikeImage, dislike);
}

void GameForm::UpdateBtnsView() {
    // Reads the stored votes, so a picture seen again shows the earlier mark, and that mark blocks
    // a new vote.
    auto& settings = GameEntry::Setting();
    SetLikeMarks(settings.GetBool(LikeKey("_Like")), settings.GetBool(LikeKey("_Dislike")));
}

void GameForm::OnClickLikeBtn() {
    // One vote per picture: a visible mark of either kind ends it here, so a like cannot be turned
    // into a dislike.
    if ((LikeImage && LikeImage->GetNode().ActiveSelf()) ||
        (DislikeImage && DislikeImage->GetNode().ActiveSelf())) {
        return;
    }
    GameService& service = Service();
    // Only numbered stages keep a like flag in the player record.
    if (service.CurGameMode == GameMode::SpotDifference) service.SaveLikeData();
    ReportFeedback("Like");
    // Stored at once and saved before the animation, so the vote is kept even if the stage is left
    // before the mark appears.
    GameEntry::Setting().SetBool(LikeKey("_Like"), true);
    GameEntry::Setting().Save();
    Vibrate(12);
    Trigger(LikeAni, "Like");
    if (engine::App* app = App()) {
        app->Timers().Once(
            kLikeMarkDelay, [this] { SetActive(LikeImage, true); },
            engine::TimerManager::Clock::Game, engine::TimerManager::OwnedBy(GetNode()));
    }
}

void GameForm::OnClickDislikeBtn() {
    if ((LikeImage && LikeImage->GetNode().ActiveSelf()) ||
        (DislikeImage && DislikeImage->GetNode().ActiveSelf())) {
        return;
    }
    ReportFeedback("Dislike");
    GameEntry::Setting().SetBool(LikeKey("_Dislike"), true);
    GameEntry::Setting().Save();
    Vibrate(12);
    Trigger(DislikeAni, "DisLike");
    if (engine::App* app = App()) {
        app->Timers().Once(
            kDislikeMarkDelay, [this] { SetActive(DislikeImage, true); },
            engine::TimerManager::Clock::Game, engine::TimerManager::OwnedBy(GetNode()));
    }
}

void GameForm::SetGMTransformActive() {
    const bool on = GameEntry::Setting().GetBool(Constant::GM::GmViewSettingKey, false);
    for (engine::Node* node : GMTransform) SetActive(node, on);
}

void GameForm::OnGmAction(int tag) {
    if (tag == 1) QKNotification::Push(this, N::EventId_Game, N::Game_ShowDiff);
    if (tag == 2) QKNotification::Push(this, N::EventId_Game, N::Game_GmSuccess);
}

// ------------------------------------------------------------------------------- hints

bool GameForm::IsGuideFinished() const {
    const auto& guides = PlayerService::Instance().Data.FinishGuide;
    // Entry 0 is the first-stage guide. A new player's empty list counts as not finished.
    return !guides.empty() && guides[0];
}

bool GameForm::IsNumberedStageOne() const {
    return Service().CurGameMode == GameMode::SpotDifference && Service().CurStageId == 1;
}

bool GameForm::IsTutorialStage() const {
    return IsNumberedStageOne() && !IsGuideFinished();
}

// The world position of a ring's pivot, where PlaceSlot put the patch centre. It follows the
// current zoom and pan, so callers that place a marker take it in the view they want to show.
engine::Vec2 GameForm::RingWorld(int picture, int slot) const {
    const Slots& slots = picture == 1 ? m_Slots1 : m_Slots2;
    engine::Animator* ring = slots.rings[slot];
    if (ring == nullptr) return {};
    return ring->GetNode().Transform().LocalToWorld({0, 0});
}

void GameForm::ShowTips(TipsType tipsType) {
    // A ring that is not active means a difference not yet found, so the first such slot is the
    // one to hint at. The result is -1 when none is left.
    const auto firstHidden = [this](const Slots& slots) {
        for (int k = 0; k < PatchCount(); ++k) {
            if (slots.rings[k] && !slots.rings[k]->GetNode().ActiveSelf()) return k;
        }
        return -1;
    };
    const int slot1 = firstHidden(m_Slots1);
    if (slot1 < 0) return;
    const int slot2 = firstHidden(m_Slots2);
    const engine::Vec2 pos1 = RingWorld(1, slot1);
    // Normally both pictures give the same slot, because finds switch the rings on in pairs; the
    // zero position covers a second picture without a free ring.
    const engine::Vec2 pos2 = slot2 >= 0 ? RingWorld(2, slot2) : engine::Vec2{};
    ReportStage("Tips");
    // Refreshes the circle's look before it shows, in case the contrast setting has changed since.
    ApplyMarkLooks();
    if (mTipsNode1) mTipsNode1->ShowTips(tipsType, pos1);
    if (mTipsNode2) mTipsNode2->ShowTips(tipsType, pos2);
}

void GameForm::HideTips() {
    if (mTipsNode1) mTipsNode1->HideTips();
    if (mTipsNode2) mTipsNode2->HideTips();
}

// Gives a hint. It is free on the first numbered stage, paid from the stock elsewhere, and earned
// by a rewarded ad when the stock is empty.
void GameForm::OnTipsClick() {
    GameService& service = Service();
    if (service.CurSpotNum >= GameService::TargetDifferentNum || service.CurHeartNum <= 0) return;
    // A marker is already pointing at a difference, so a second press must not use up another
    // hint.
    if (mTipsNode1 && mTipsNode1->TipsTypeShown() == TipsType::Click) return;
    // Pressing the button is the last lesson of the guide. The step flag has to fall before
    // ResetTipsGuide below, which otherwise returns early and leaves the mask and the finger on
    // screen.
    if (!IsGuideFinished() && isGuideStep3) {
        isGuideStep3 = false;
        PlayerService::Instance().FinishGuide(0);
    }
    ResetTipsGuide();
    SoundExtension::PlaySoundById(kSoundButton, false, SoundExtension::SoundGroupName);
    if (!IsNumberedStageOne()) {
        OnEvent(StatisticsEvent::HintClick);
        // The ad path returns here and applies the hint from its answer, so the stock is not
        // reduced as well.
        if (PlayerService::Instance().Data.TipsCount <= 0) {
            GameServiceLinks::Call(Links().ShowAdToConfig, "ShowAdToConfig",
                                   AdsType::AT_RewardVideo, std::string(Constant::AD::sp_001),
                                   [this, alive = GetNode().Ref()](CallBackStatus status) {
                                       // The ad may answer after the player has left the stage.
                                       if (!alive || status != CallBackStatus::CALL_SUCCESS) return;
                                       OnEvent(StatisticsEvent::HintRvSuccess);
                                       ApplyHint();
                                   });
            return;
        }
        PlayerService::Instance().AddTipsCount(-1);
        RefreshTipsCount();
    }
    ApplyHint();
}

void GameForm::ApplyHint() {
    // The ad's answer can come after the stage was decided, when there is nothing left to hint at.
    if (m_Ended) return;
    RechargeCombo(false);
    // The marker's place is read from the rings, so the view goes back to rest first;
    // OnScaleChange and ZoomAround then hold the zoom while the marker shows.
    ResetView();
    ShowTips(TipsType::Click);
}

void GameForm::GuideTips() {
    SetActive(TipsGuideMask, false);
    engine::App* app = App();
    if (app == nullptr || TipsBtn == nullptr) return;
    engine::Node& button = TipsBtn->GetNode();
    auto& tweens = app->Tweens();
    // Two pulses of 1 second and a pause of 1.5 seconds, repeated every 3.5 seconds until
    // ResetTipsGuide ends it.
    mTipsGuideTweener = tweens.CreateSequence();
    mTipsGuideTweener.Append(engine::NodeTweens::Scale(tweens, button, 1.2f, 0.5f))
        .Append(engine::NodeTweens::Scale(tweens, button, 1.0f, 0.5f))
        .Append(engine::NodeTweens::Scale(tweens, button, 1.2f, 0.5f))
        .Append(engine::NodeTweens::Scale(tweens, button, 1.0f, 0.5f))
        .AppendInterval(1.5f);
    mTipsGuideTweener.SetLoops(engine::Tween::kInfinite);
    // Ties the endless sequence to the button's node, so it does not outlive what it scales.
    engine::NodeTweens::Link(mTipsGuideTweener, button);
}

// Restarts the idle time and clears the reminder; it runs on finds, wrong taps and view changes.
// In the tutorial's hint step it does nothing, so the prompt stays until the button is pressed.
void GameForm::ResetTipsGuide() {
    if (isGuideStep3) return;
    tipsGuideTime = 0.0f;
    mTipsGuideTweener.Kill();
    // The pulse may be stopped at any size between 1.0 and 1.2.
    if (TipsBtn) TipsBtn->GetNode().Transform().SetLocalScale(1.0f);
    SetActive(TipsGuideMask, false);
    SetActive(FingerPrompt, false);
}

// The guided first find. It follows SpotDifferent for slot 0 but skips the check for the end, and
// it goes on to the zoom lesson. The slot-0 ring is active by then, so the zoom marker moves to
// the next open difference.
void GameForm::OnGuideClick(const Vector3& pos) {
    if (!CanJudge() || PatchCount() == 0) return;
    if (m_Slots1.different[0] && m_Slots1.different[0]->IsClick()) return;
    ResetTipsGuide();
    MarkFound(0);
    GameService& service = Service();
    service.SpotDifferent(true, mCombo);
    RefreshTarget();
    mScore = service.CurScore;
    RefreshScore();
    if (service.CurMode().Combo) {
        FlyCrownAnim(1, {pos.x, pos.y}, false);
        ++mCombo;
        RefreshCombo();
        RechargeCombo(true);
    }
    ShowTips(TipsType::Zoom);
}

void GameForm::UpdateTipsGuideTime(float deltaTime) {
    // Idle time runs while no marker is visible and the tutorial is over. The running sequence is
    // tested as well, as the time stays above the limit and a new pulse would otherwise start in
    // each frame.
    const bool markerHidden =
        mTipsNode1 == nullptr || mTipsNode1->TipsTypeShown() == TipsType::None;
    if (!markerHidden || !IsGuideFinished()) return;
    tipsGuideTime += deltaTime;
    if (tipsGuideTime <= TipsGuideSeconds || mTipsGuideTweener.IsActive()) return;
    const GameService& service = Service();
    if (service.CurSpotNum >= GameService::TargetDifferentNum || service.CurHeartNum <= 0) return;
    GuideTips();
}

// ------------------------------------------------------------------------ zoom and pan

void GameForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    UGuiForm::OnUpdate(elapseSeconds, realElapseSeconds);
    // Cheap when nothing has changed: FitBoard returns as soon as the room equals the one it last
    // fitted.
    FitBoard();
    ReadTouches(elapseSeconds);
    ReadKeys();
}

void GameForm::ReadKeys() {
    engine::App* app = App();
    // Keys count while this form is on top and no fade or guide is running; otherwise Escape would
    // act on the board behind another form.
    if (app == nullptr || m_Ended || CommonFormFade::IsAniPlaying() ||
        !DialogForms::IsTopForm(*this) || UIExtension::HasUIForm(UIFormId::GuideForm))
        return;
    const engine::Input& input = app->Input();
    if (input.GetKeyDown(engine::Key::Escape)) {
        OnBackClick();
        return;
    }
    if (input.GetKeyDown(engine::Key::H)) {
        OnTipsClick();
        return;
    }
    // Minus uses the inverse factor, so one press of each brings the scale back, unless a limit
    // cut one of them short.
    if (input.GetKeyDown(engine::Key::Plus)) ZoomAround(KeyZoomStep, input.MousePosition());
    if (input.GetKeyDown(engine::Key::Minus)) ZoomAround(1.0f / KeyZoomStep, input.MousePosition());
    engine::Vec2 pan;
    // Opposite arrows in the same frame cancel out, and the test below then skips the move.
    if (input.GetKeyDown(engine::Key::Left)) pan.x += KeyPanStep;
    if (input.GetKeyDown(engine::Key::Right)) pan.x -= KeyPanStep;
    if (input.GetKeyDown(engine::Key::Up)) pan.y -= KeyPanStep;
    if (input.GetKeyDown(engine::Key::Down)) pan.y += KeyPanStep;
    if (pan.x != 0.0f || pan.y != 0.0f) {
        // The arrow shows more of the picture on its side, as a map does.
        OnPositionChanged(pan);
        OnPicChanged();
    }
}

void GameForm::OnWheel(const engine::PointerEventData& e) {
    // The tutorial's zoom step is a pinch the guide shows; the wheel waits for it like a
    // second finger does.
    if (m_Ended || e.scrollDelta.y == 0.0f || UIExtension::HasUIForm(UIFormId::GuideForm) ||
        !DialogForms::IsTopForm(*this))
        return;
    // Each notch multiplies the scale: a scroll of 2 gives the step squared, a scroll of -1 gives
    // one divided by the step.
    ZoomAround(std::pow(WheelZoomStep, e.scrollDelta.y), e.position);
}

// Multiplies the scale and shifts the pictures so that the point under the pointer keeps its
// place.
void GameForm::ZoomAround(float factor, engine::Vec2 screenPoint) {
    engine::App* app = App();
    if (app == nullptr || Pic1 == nullptr) return;
    if (mTipsNode1 && mTipsNode1->TipsTypeShown() == TipsType::Click) return;
    const float before = curPicScale;
    const float after = std::clamp(before * factor, MinScale, MaxScale);
    // At a limit the shift is skipped too, or the picture would creep at an unchanged scale.
    if (after == before) return;
    // The point under the pointer stays where it is when the pointer is on a picture; else
    // the pictures zoom about their middles.
    const engine::Vec2 canvas = app->ScreenToCanvas(screenPoint);
    engine::Vec2 anchor;
    for (engine::Image* pic : {Pic1, Pic2}) {
        engine::Node* frame = pic ? pic->GetNode().Parent() : nullptr;
        if (frame == nullptr || !frame->Transform().ContainsWorldPoint(canvas)) continue;
        // Measured from the middle of the frame, which does not scale with the picture, so the
        // anchor means the same before and after the zoom.
        anchor = frame->Transform().WorldToLocal(canvas) - frame->Transform().GetRect().Center();
    }
    ResetTipsGuide();
    // With the anchor at 100, the position at 0 and the scale going from 1 to 2, the new position
    // is 100 - 100 * 2 = -100. The picture point that was at 100 is now at 2 * 100 - 100 = 100.
    // The edge limits in OnPicChanged may still shift it.
    curPicPos = anchor - (anchor - curPicPos) * (after / before);
    curPicScale = after;
    // The pinch adds to scaleOffset, so it has to follow, or the next pinch would jump back to the
    // old scale.
    scaleOffset = after;
    OnPicChanged();
}

void GameForm::FitBoard() {
    if (m_Board == nullptr || m_Fit == nullptr) return;
    const engine::Vec2 room = m_Board->Transform().Size();
    if (room == m_FitRoom) return;
    m_FitRoom = room;
    // Both pictures at full width where the screen is tall enough; on shorter screens they
    // shrink together so the bars and the banner strip keep their place. Side by side they
    // take the largest size the room allows.
    const float scale = m_Layout.FitScale(room, m_Fit->Transform().SizeDelta());
    // A room not laid out yet may give no usable scale, and the old one is kept then.
    if (scale > 0.0f) m_Fit->Transform().SetLocalScale(scale);
}

// Turns touches into pan and pinch. The last two calls also run without touches, so the limits,
// the tutorial's zoom step and the idle reminder are kept up to date.
void GameForm::ReadTouches(float deltaTime) {
    engine::App* app = App();
    if (app == nullptr) return;
    const engine::Input& input = app->Input();
    const int count = input.TouchCount();
    if (count == 0) {
        // Zero marks that no pinch has started, so the next one begins with a fresh distance.
        lastPicScaleOffset = 0.0f;
        isTouchMove = false;
    }
    // Finger movement is read in design units, so a pan or a pinch feels the same at
    // every window size.
    const auto toCanvas = [app](engine::Vec2 screen) { return app->ScreenToCanvas(screen); };
    if (count == 1) {
        const engine::Touch& touch = input.GetTouch(0);
        if (touch.phase == engine::TouchPhase::Moved) {
            const engine::Vec2 position = toCanvas(touch.position);
            const engine::Vec2 last = lastSingleTouchPos;
            // A position of zero stands for no drag yet. The first move is just recorded,
            // otherwise the picture would jump by the whole distance from the origin. Testing the
            // squared length avoids an exact comparison.
            if (last.x * last.x + last.y * last.y < 1e-10f) {
                lastSingleTouchPos = position;
                return;
            }
            singleTouchPosOffset = position - lastSingleTouchPos;
            ResetTipsGuide();
            // A finger going from x = 100 to x = 110 moves the picture by 10 times MoveFactor; the
            // limits follow in OnPicChanged.
            curPicPos += singleTouchPosOffset * GameService::MoveFactor;
            lastSingleTouchPos = position;
        } else if (touch.phase == engine::TouchPhase::Ended ||
                   touch.phase == engine::TouchPhase::Canceled) {
            lastSingleTouchPos = {};
        }
    }
    if (count == 2 && !UIExtension::HasUIForm(UIFormId::GuideForm)) {
        const engine::Touch& a = input.GetTouch(0);
        const engine::Touch& b = input.GetTouch(1);
        const float d = engine::Vec2::Distance(toCanvas(a.position), toCanvas(b.position));
        const bool began =
            a.phase == engine::TouchPhase::Began || b.phase == engine::TouchPhase::Began;
        const bool moved =
            a.phase == engine::TouchPhase::Moved || b.phase == engine::TouchPhase::Moved;
        // The frame in which the second finger lands just records the distance, as there is
        // nothing to compare it with.
        if (began && lastPicScaleOffset == 0.0f) {
            lastPicScaleOffset = d;
        } else if (moved) {
            // From here until the fingers are off, CanJudge refuses taps.
            isTouchMove = true;
            // The distance change is weighted by the frame time, so ScaleFactor has to be tuned
            // with that in mind. Closing fingers give a negative change and zoom out.
            scaleOffset += (d - lastPicScaleOffset) * deltaTime * GameService::ScaleFactor;
        }
        lastPicScaleOffset = d;
        scaleOffset = scaleOffset < MinScale ? MinScale : std::min(scaleOffset, MaxScale);
        OnScaleChange(scaleOffset);
    }
    OnPicChanged();
    UpdateTipsGuideTime(deltaTime);
}

void GameForm::OnScaleChange(float scale) {
    if (mTipsNode1 && mTipsNode1->TipsTypeShown() == TipsType::Click) {
        // The marker points at a place on the resting view; the pinch waits until it goes.
        scaleOffset = curPicScale;
        return;
    }
    ResetTipsGuide();
    curPicScale = scale;
}

void GameForm::OnPositionChanged(engine::Vec2 offset) {
    ResetTipsGuide();
    curPicPos += offset;
}

// Centres both pictures at full view. scaleOffset is reset with the scale so the next pinch starts
// from 1.
void GameForm::ResetView() {
    curPicPos = {};
    curPicScale = 1.0f;
    scaleOffset = 1.0f;
    OnPicChanged();
}

void GameForm::OnPicChanged() {
    const float s = curPicScale;
    // Half of what the scaled picture sticks out of its frame: a width of 1000 at scale 1.5 may
    // shift by 250 to either side, and at scale 1 by nothing. The scale must not fall below 1,
    // since the limits would swap and std::clamp needs the lower one first.
    const float lx = PicWidth * (s - 1.0f) * 0.5f;
    const float ly = PicHeight * (s - 1.0f) * 0.5f;
    curPicPos.x = std::clamp(curPicPos.x, -lx, lx);
    curPicPos.y = std::clamp(curPicPos.y, -ly, ly);
    for (engine::Image* pic : {Pic1, Pic2}) {
        if (pic == nullptr) continue;
        auto& rect = pic->GetNode().Transform();
        // Written on change alone, as this runs in nearly every frame and mostly finds the view as
        // it was.
        if (!(rect.AnchoredPosition() == curPicPos)) rect.SetAnchoredPosition(curPicPos);
        if (!(rect.LocalScale() == engine::Vec2{s, s})) rect.SetLocalScale(s);
    }
    // The zoom lesson moves forward in steps: 0 waits for a zoom above 1, 1 waits for the fingers
    // to lift, and 2 is done. The click marker comes after the lift because it holds the zoom
    // while it shows.
    if (guideZoomTouchStep == 0 && !IsGuideFinished() && mTipsNode1 &&
        mTipsNode1->TipsTypeShown() == TipsType::Zoom && s > 1.0f) {
        guideZoomTouchStep = 1;
    }
    if (guideZoomTouchStep == 1 && App() && App()->Input().TouchCount() == 0) {
        guideZoomTouchStep = 2;
        ShowTips(TipsType::Click);
    }
    const bool zoomed = s > 1.0f;
    // Cut off, not rounded: a scale of 1.509 shows 150%.
    const int percent = static_cast<int>(s * 100.0f);
    for (engine::Text* label : {ZoomText1, ZoomText2}) {
        if (label == nullptr) continue;
        if (engine::Node* badge = label->GetNode().Parent()) {
            // The badge around the label is hidden at scale 1, so the text needs refreshing just
            // while zoomed.
            if (badge->ActiveSelf() != zoomed) badge->SetActive(zoomed);
        }
        if (zoomed) {
            char text[16];
            std::snprintf(text, sizeof text, "%d%%", percent);
            if (label->GetText() != text) label->SetText(text);
        }
    }
}

// ---------------------------------------------------------------------- test accessors

engine::Node* GameForm::Pic(int picture) const {
    engine::Image* pic = picture == 1 ? Pic1 : Pic2;
    return pic ? &pic->GetNode() : nullptr;
}

engine::Node* GameForm::Ring(int picture, int slot) const {
    const Slots& slots = picture == 1 ? m_Slots1 : m_Slots2;
    return slots.rings[slot] ? &slots.rings[slot]->GetNode() : nullptr;
}

engine::Node* GameForm::Cross(int picture) const {
    // Expects 1 or 2, as the number indexes the array directly; the neighbouring accessors treat
    // everything other than 1 as the second picture.
    return mWrong[picture - 1];
}

DifferentBtn* GameForm::Different(int picture, int slot) const {
    // The slot has to lie below SlotCount. A slot this stage leaves empty still returns its
    // button, which is inactive then.
    return (picture == 1 ? m_Slots1 : m_Slots2).different[slot];
}

MissBtn* GameForm::Miss(int picture, int slot) const {
    return (picture == 1 ? m_Slots1 : m_Slots2).miss[slot];
}

TipsNode* GameForm::Tips(int picture) const {
    return picture == 1 ? mTipsNode1 : mTipsNode2;
}

}  // namespace game
