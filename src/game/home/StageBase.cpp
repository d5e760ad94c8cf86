/*
 * Finds a stage cell's parts by child path, connects its tap and remembers the outcome. Derived
 * cells add their own parts through BindExtra, and both lookups must succeed.
 */
#include "game/home/StageBase.h"

#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Text.h"

namespace game {

bool StageBase::BindParts() {
    if (m_Bound) return m_BindOk;
    // Set before the lookup, so a failed binding is not tried again; later calls return the stored
    // result.
    m_Bound = true;
    engine::Node& root = GetNode();
    MyRect = &root.Transform();
    engine::FormBinding bind(root);
    btn = bind.OnClick("", [this] { OnStageClick(); });
    StageImg = bind.Get<engine::Image>(PathStageImg);
    ImgMask = bind.GetNode(PathImgMask);
    Mask = bind.GetNode(PathMask);
    StateIcon = bind.GetNode(PathStateIcon);
    LockBg = bind.GetNode(PathLockBg);
    LockTips = bind.Get<engine::Text>(PathLockTips);
    name = bind.Get<engine::Text>(PathName);
    const bool extra = BindExtra(root);
    m_BindOk = bind.Ok() && extra;
    if (!bind.Ok()) engine::Log::Error(bind.Error());
    return m_BindOk;
}

}  // namespace game
