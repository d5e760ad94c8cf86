/*
 * Fills one month's cup from the player's finished days. Show resolves the child parts through
 * Bind, stores the year and month, and compares the size of the daily finish list with the days of
 * the month. That result picks which parts are visible: the finished mark and a single total, or
 * the progress bar and a split count. Relocalize rewrites the month name from the stored month.
 */
#include "game/home/AwardItem.h"

#include "engine/FormBinding.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/app/QKString.h"
#include "game/gameplay/GameService.h"
#include "game/player/PlayerService.h"
#include "game/ui/UIUtils.h"
#include "game/util/DateTime.h"

namespace game {

// m_Bound is set before the lookups, so a template that lacks a part is searched and logged once,
// and later calls return the stored result.
bool AwardItem::Bind() {
    if (m_Bound) return m_BindOk;
    m_Bound = true;
    engine::FormBinding bind(GetNode());
    CupIcon = bind.Get<engine::Image>("CupIcon");
    Finish = bind.GetNode("Finish");
    Month = bind.Get<engine::Text>("Month");
    m_Progress = bind.GetNode("Progress");
    ProgressValue = bind.Get<engine::Image>("Progress/ProgressValue");
    Target = bind.Get<engine::Text>("Target");
    m_TargetDone = bind.Get<engine::Text>("TargetDone");
    m_TargetTotal = bind.Get<engine::Text>("TargetTotal");
    m_BindOk = bind.Ok();
    if (!m_BindOk) engine::Log::Error("AwardItem: " + bind.Error());
    return m_BindOk;
}

void AwardItem::Relocalize() {
    // Month 0 means Show has not run yet, so there is no name to write.
    if (Bind() && mMonth > 0) Month->SetText(GameService::GetMonthName(mMonth));
}

void AwardItem::Show(int year, int month) {
    if (!Bind()) return;
    mYear = year;
    mMonth = month;
    Relocalize();
    UIUtils::ReplaceImageAtlasInModules(CupIcon,
                                        "Common/ui_Common_trophy_" + std::to_string(month) + "_2");
    m_Days = DateTime::DaysInMonth(year, month);
    m_Finished =
        static_cast<int>(PlayerService::Instance().GetDailyFinishList(year, month).size());
    m_Complete = m_Finished >= m_Days;
    Finish->SetActive(m_Complete);
    m_Progress->SetActive(!m_Complete);
    CupIcon->SetGrey(!m_Complete);
    Target->GetNode().SetActive(m_Complete);
    m_TargetDone->GetNode().SetActive(!m_Complete);
    m_TargetTotal->GetNode().SetActive(!m_Complete);
    if (m_Complete) {
        Target->SetFontSize(28);
        Target->SetText(QKString::Format("{0}/{1}", m_Days, m_Days));
        return;
    }
    // With 12 of 31 days finished the bar fills to about 0.39; a complete month has already
    // returned above.
    ProgressValue->SetFillAmount(static_cast<float>(m_Finished) / static_cast<float>(m_Days));
    // The days still to play stand out in their own colour.
    m_TargetDone->SetText(std::to_string(m_Finished) + "/");
    m_TargetTotal->SetText(std::to_string(m_Days));
}

}  // namespace game
