/*
 * Fills a reusable list cell for one stage, with progress from the player service and names and
 * atlas paths from the game service. InitView turns a list index into mStageId, on which the
 * crown, lock, picture and title then depend. The picture is set in a callback that may run after
 * the cell has moved on to another stage, so it compares ids first. A tap leads to a lock tip, a
 * new game or the replay form.
 */
#include "game/home/StageBtn.h"

#include <algorithm>
#include <string>

#include "engine/App.h"
#include "engine/FormBinding.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeTweens.h"
#include "engine/SpriteAtlas.h"
#include "engine/Text.h"
#include "engine/TweenEase.h"
#include "engine/TweenManager.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/gameplay/ResultForms.h"
#include "game/home/HomeForm.h"
#include "game/player/LevelData.h"
#include "game/player/PlayerService.h"
#include "game/player/StatisticsEvent.h"
#include "game/ui/UIUtils.h"

namespace game {

namespace {

constexpr float kCrownPopDelay = 0.5f;
constexpr float kCrownPopDuration = 0.8f;

void SetActive(engine::Node* node, bool active) {
    if (node != nullptr) node->SetActive(active);
}

}  // namespace

// Called from StageBase::BindParts with a binder of its own, so it logs its own error. Returning
// false makes BindParts fail, and InitView and RefreshStageIcon then leave the cell alone.
bool StageBtn::BindExtra(engine::Node& root) {
    engine::FormBinding bind(root);
    CrownAnim = bind.GetNode(PathCrownAnim);
    CrownIcon = bind.Get<engine::Image>(PathCrownIcon);
    SpecialNode = bind.GetNode(PathSpecialNode);
    SpecialGift = bind.GetNode(PathSpecialGift);
    SpecialGet = bind.GetNode(PathSpecialGet);
    if (!bind.Ok()) engine::Log::Error(bind.Error());
    return bind.Ok();
}

// Stages below FirstDownloadedStage are never locked. From there on, with NextShowStageId at 40,
// stage 40 is open and 41 is locked.
bool StageBtn::IsLocked(int id) {
    return id >= FirstDownloadedStage && id > PlayerService::Instance().NextShowStageId;
}

// The lowest id for which IsLocked holds. If FirstDownloadedStage were 21, a NextShowStageId of 10
// would give 21, and one of 30 would give 31.
int StageBtn::FirstLockedStage() {
    return std::max(FirstDownloadedStage, PlayerService::Instance().NextShowStageId + 1);
}

// Stages from FirstDownloadedStage on need their atlas recorded as downloaded; lower ones need no
// record.
bool StageBtn::ThumbnailAllowed(int id) {
    return id < FirstDownloadedStage ||
           PlayerService::Instance().HasDownloadAsset(GameService::GetStageSAtlasName(id));
}

void StageBtn::InitView(int idx) {
    if (!BindParts()) return;
    const std::vector<int>& list = GameService::Instance().GetStageIdList();
    if (idx < 0 || idx >= static_cast<int>(list.size())) {
        GetNode().SetActive(false);
        // Id 0 marks an unused cell, which taps and icon refreshes ignore.
        mStageId = 0;
        return;
    }
    GetNode().SetActive(true);
    mStageId = list[static_cast<std::size_t>(idx)];
    assetGroup = GameService::GetStageSAtlasName(mStageId);
    assetPath = GameService::GetAtlasPath(assetGroup);

    PlayerService& player = PlayerService::Instance();
    const int starNum = player.GetStarNumById(mStageId);
    const bool special = GameService::IsSpecialStage(mStageId);
    SetActive(SpecialNode, special);
    // A special stage shows exactly one of the two: the gift before its first star, the other node
    // afterwards.
    SetActive(SpecialGift, special && starNum == 0);
    SetActive(SpecialGet, special && starNum > 0);

    if (mStageId == GameService::Instance().FirstUnsolvedStageID())
        HomeForm::SetFirstUnsolvedBtn(this);

    if (LockTips != nullptr) LockTips->SetText(ResultForms::Text("StageLockKey"));
    SetActive(Mask, starNum == 0);
    ShowCrown(starNum);
    RefreshStageIcon();
    ShowLock();
    if (name != nullptr) name->SetText(ResultForms::LevelTitle(mStageId));

    // Must follow ShowCrown, which kills the crown's tweens and resets its scale, and would cancel
    // a pop started earlier.
    if (player.IsPassNewStageId(mStageId)) {
        player.SetIsPassNewStageId(mStageId);
        PopCrown();
    }
}

void StageBtn::ShowCrown(int starNum) {
    SetActive(CrownAnim, starNum > 0);
    if (CrownAnim != nullptr) {
        // A recycled cell may still be half-way through another stage's pop.
        if (engine::App* app = engine::App::Current())
            engine::NodeTweens::Kill(app->Tweens(), *CrownAnim);
        // A killed pop can leave the crown at a scale between steps, even at 0, so full size is
        // restored.
        CrownAnim->Transform().SetLocalScale(1.0f);
    }
    if (starNum <= 0 || CrownIcon == nullptr) return;
    // Crown pictures are chosen by tiers 1 to 4: 2 stars use "Common/ui_Common_crown_2_2", and 6
    // stars use tier 4.
    const int tier = std::clamp(starNum, 1, 4);
    UIUtils::ReplaceImageAtlasInModules(CrownIcon,
                                        "Common/ui_Common_crown_" + std::to_string(tier) + "_2");
}

void StageBtn::ShowLock() {
    const bool locked = IsLocked(mStageId);
    SetActive(StateIcon, locked);
    // Every locked stage has the icon, but only the first locked one shows the tip.
    SetActive(LockBg, locked && mStageId == FirstLockedStage());
}

void StageBtn::PopCrown() {
    engine::App* app = engine::App::Current();
    if (CrownAnim == nullptr || app == nullptr) return;
    // Zero from the start, so the crown stays hidden during the 0.5 s delay. It then grows for 0.8
    // s, and OutBack carries it slightly past full size before it settles.
    CrownAnim->Transform().SetLocalScale(0.0f);
    engine::NodeTweens::Scale(app->Tweens(), *CrownAnim, 1.0f, kCrownPopDuration)
        .SetDelay(kCrownPopDelay)
        .SetEase(engine::Ease::OutBack);
}

void StageBtn::RefreshStageIcon() {
    if (!BindParts() || mStageId <= 0) return;
    // Stages unlocked meanwhile lose their lock with the refresh.
    ShowLock();
    // Both must hold: the player may see the thumbnail and its asset is present.
    if (!ThumbnailAllowed(mStageId) || !GameService::CheckHasAsset(assetPath)) {
        ShowPlaceholder();
        return;
    }
    const int shown = mStageId;
    const std::string sprite = GameService::GetStageSName(shown);
    engine::NodeRef alive = GetNode().Ref();
    // The atlas may arrive after the cell was recycled for another stage; it is then
    // dropped for this cell.
    UIUtils::ReplaceAtlas2(
        assetGroup, [this, alive, shown, sprite](std::shared_ptr<engine::SpriteAtlas> atlas) {
            // The node reference is tested first, because the cell may be gone and mStageId could
            // then not be read.
            if (!alive || mStageId != shown) return;
            std::shared_ptr<engine::Sprite> s = atlas ? atlas->GetSprite(sprite) : nullptr;
            if (!s) {
                ShowPlaceholder();
                return;
            }
            // Undoes ShowPlaceholder, which disables both the image and its node.
            StageImg->SetEnabled(true);
            StageImg->SetSprite(std::move(s));
            StageImg->GetNode().SetActive(true);
            SetActive(ImgMask, false);
        });
}

void StageBtn::ShowPlaceholder() {
    if (StageImg != nullptr) {
        // The old sprite is dropped too, so a reused cell does not hold on to another stage's
        // picture.
        StageImg->SetSprite(std::shared_ptr<engine::Sprite>{});
        StageImg->SetEnabled(false);
        StageImg->GetNode().SetActive(false);
    }
    SetActive(ImgMask, true);
}

void StageBtn::OnStageClick() {
    if (mStageId <= 0) return;
    ResultForms::PlayClick();
    GameServiceLinks& links = GameServiceLinks::Current();
    if (IsLocked(mStageId)) {
        GameServiceLinks::Call(links.OpenUIForm, "OpenUIForm", UIFormId::MsgDialog,
                               std::any(ResultForms::Text("StageTipsKey")));
        return;
    }
    GameService& service = GameService::Instance();
    service.NotPlayAd = true;
    // A stage without stars starts at once; one with stars goes through the replay form, which
    // receives its level data.
    if (PlayerService::Instance().GetStarNumById(mStageId) == 0) {
        service.InitStageGame(mStageId, false);
        ResultForms::OnEvent(StatisticsEvent::HomeLevelStart);
        return;
    }
    GameServiceLinks::Call(links.OpenUIForm, "OpenUIForm", UIFormId::RepeatPlayNoScoreForm,
                           std::any(LevelData(mStageId)));
}

}  // namespace game
