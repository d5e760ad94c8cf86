#pragma once
// One entry of the banner stack: the form that asked, the banner kind it wants, the kind
// actually shown for it, and whether the form wants no banner at all. Pooled like AdParam.

#include <string>

#include "framework/IReference.h"
#include "framework/ReferencePool.h"
#include "game/platform/AdsType.h"

namespace game {

class QKShowBannerData : public framework::IReference {
public:
    using Handle = framework::ReferencePool::Pooled<QKShowBannerData>;

    static Handle Create() { return framework::ReferencePool::AcquirePooled<QKShowBannerData>(); }

    int UIFormId = 0;
    AdsType TargetAdsType = AdsType::None;
    AdsType ShowAdsType = AdsType::None;
    std::string SceneId;
    int GameCount = 0;
    int RoundCount = 0;
    int Stage = 0;
    bool NotShowBanner = false;

    void Clear() override { *this = QKShowBannerData(); }
};

}  // namespace game
