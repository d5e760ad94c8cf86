/*
 * Draws one album picture and handles a tap on it. InitView stores which picture the cell stands
 * for, works out its lock state from the player's progress, and then shows either the placeholder
 * or the crowns and the cover. The cover may load later, so its callback compares the stored theme
 * and picture before touching the cell. OnStageClick acts on the same stored values, so a tap
 * follows whatever InitView showed last.
 */
#include "game/home/ThemeBtn.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/SpriteAtlas.h"
#include "engine/Text.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/gameplay/ResultForms.h"
#include "game/player/LevelData.h"
#include "game/player/PlayerService.h"
#include "game/ui/UIFormId.h"
#include "game/ui/UIUtils.h"

namespace game {

namespace {

void Show(engine::Node* node, bool active) {
    ResultForms::SetActive(node, active);
}

void OpenForm(UIFormId id, std::any data) {
    GameServiceLinks::Call(GameServiceLinks::Current().OpenUIForm, "OpenUIForm", id,
                           std::move(data));
}

}  // namespace

bool ThemeBtn::Bind() {
    // The first result is kept, so a cell with a missing node logs its error once, and InitView
    // and OnStageClick then stop before using null pointers.
    if (m_Bound) return m_BindOk;
    m_Bound = true;
    engine::FormBinding bind(GetNode());
    Btn = bind.OnClick("", [this] { OnStageClick(); });
    StageImg = bind.Get<engine::Image>("Frame/StageImg");
    DftMask = bind.GetNode("Frame/DftMask");
    LockIcon = bind.GetNode("Frame/LockIcon");
    LockBg = bind.GetNode("Frame/LockBg");
    LockTips = bind.Get<engine::Text>("Frame/LockBg/LockTips");
    mCrownImg = bind.Get<engine::Image>("Crown");
    StageName = bind.Get<engine::Text>("NameBar/Name");
    MyRect = &GetNode().Transform();
    m_BindOk = bind.Ok();
    if (!m_BindOk) engine::Log::Error(bind.Error());
    return m_BindOk;
}

void ThemeBtn::Clear() {
    // With -1 a tap is ignored, and a cover still loading for the old picture no longer matches
    // this cell.
    mStageId = -1;
    GetNode().SetActive(false);
}

void ThemeBtn::InitView(int theme, int index) {
    if (!Bind()) return;
    GetNode().SetActive(true);
    mThemeid = theme;
    mStageId = index;
    assetGroup = GameService::GetThemeCoverAtlasName(theme);
    assetPath = GameService::GetAtlasPath(assetGroup);
    Show(&StageImg->GetNode(), true);
    Show(DftMask, false);
    LockTips->SetText(ResultForms::Text("StageLockKey"));
    StageName->SetText(ResultForms::LevelTitle(index + 1));

    const int played = PlayerService::Instance().GetThemeUnlockStageNum(theme);
    // `index` counts from 0 while `played` is a number of pictures, so the next one to play is
    // open as well. With 4 played, pictures 0 to 4 are open, 5 has the lock and the tip, and 6
    // onwards have the lock alone.
    locked = index > played;
    Show(LockIcon, locked);
    Show(LockBg, locked && index == played + 1);
    if (locked) {
        // The pictures ahead stay a surprise until they are reached.
        Show(&mCrownImg->GetNode(), false);
        ShowPlaceholder();
        return;
    }
    const int crowns = PlayerService::Instance().GetThemeCrownNum(theme, index);
    Show(&mCrownImg->GetNode(), crowns > 0);
    if (crowns > 0) {
        // One to three crowns pick entries 0 to 2 of CrownOnPath; the clamp keeps a higher count
        // on the last entry and the index in range.
        const int tier = std::clamp(crowns, 1, 3);
        // The cell's crown box, as on the stage cells (the sprite's native size would cover
        // the picture).
        UIUtils::ReplaceImageAtlasInModules(
            mCrownImg, "Common", GameService::CrownOnPath[static_cast<std::size_t>(tier - 1)],
            false);
    }
    ShowCover();
}

void ThemeBtn::ShowCover() {
    const ThemeAtlasData* theme = GameService::Instance().GetThemeData(mThemeid);
    const bool free = theme != nullptr && theme->IsFree;
    // A free album needs only the asset itself. Any other album also needs the player's download
    // record, so neither a record without the asset nor an asset without the record is enough to
    // show the cover.
    const bool onDevice = free || (PlayerService::Instance().HasDownloadAsset(assetGroup) &&
                                   GameService::CheckHasAsset(assetPath));
    if (!onDevice || !GameService::CheckHasAsset(assetPath)) {
        ShowPlaceholder();
        return;
    }
    const int shownTheme = mThemeid;
    const int shownPicture = mStageId;
    const std::string sprite = GameService::GetThemeCoverName(mThemeid, mStageId);
    engine::NodeRef alive = GetNode().Ref();
    // The atlas may arrive after the cell was recycled for another picture; it is then
    // dropped for this cell.
    UIUtils::ReplaceAtlas2(assetGroup, [this, alive, shownTheme, shownPicture,
                                        sprite](std::shared_ptr<engine::SpriteAtlas> atlas) {
        // The lock is checked besides the picture, because the same picture may have been drawn
        // again with another lock state while the atlas was loading.
        if (!alive || mThemeid != shownTheme || mStageId != shownPicture || locked) return;
        std::shared_ptr<engine::Sprite> s = atlas ? atlas->GetSprite(sprite) : nullptr;
        if (!s) {
            ShowPlaceholder();
            return;
        }
        StageImg->SetEnabled(true);
        StageImg->SetSprite(std::move(s));
        Show(&StageImg->GetNode(), true);
        Show(DftMask, false);
    });
}

void ThemeBtn::ShowPlaceholder() {
    // The sprite is released as well as hidden, so the reused image does not hold on to the
    // previous picture.
    StageImg->SetSprite(std::shared_ptr<engine::Sprite>{});
    Show(&StageImg->GetNode(), false);
    Show(DftMask, true);
}

void ThemeBtn::OnStageClick() {
    if (mStageId < 0 || !Bind()) return;
    ResultForms::PlayClick();
    if (locked) {
        OpenForm(UIFormId::MsgDialog, std::any(ResultForms::Text("StageTipsKey")));
        return;
    }
    // A result of 0 starts the picture at once. Any other result opens one of the two replay
    // forms, which receives the theme and picture as LevelData, and no game is started from here.
    switch (PlayerService::Instance().ChackThemeStageReapet(mThemeid, mStageId)) {
        case 0:
            GameService::Instance().InitThemeGame(mThemeid, mStageId, false);
            break;
        case 1:
            OpenForm(UIFormId::RepeatPlayForm, std::any(LevelData(mThemeid, mStageId)));
            break;
        default:
            OpenForm(UIFormId::RepeatPlayNoScoreForm, std::any(LevelData(mThemeid, mStageId)));
            break;
    }
}

}  // namespace game
