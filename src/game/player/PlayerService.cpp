/*
 * Keeps the player record in memory and turns game results, unlocks, downloads and typed commands
 * into changes of it. Loading fetches or creates the record, fills lists it lacks, sorts the
 * stages, upgrades old versions and derives the furthest-stage marks; the other operations rely on
 * that state. A result usually passes through a game counter, which may open the rating form, then
 * through the crown or completion bookkeeping, and ends in a save. Stage entries must stay sorted
 * by id, and pointers into the lists hold only until the list grows or is sorted.
 */
#include "game/player/PlayerService.h"

#include <limits>

#include <algorithm>
#include <numeric>

#include "engine/Log.h"
#include "framework/FrameworkCore.h"
#include "framework/ResourceComponent.h"
#include "framework/SettingComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/QKDebug.h"
#include "game/app/QKNotification.h"
#include "game/data/QKConfigComponent.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/player/PlayerDataStore.h"
#include "game/player/StatisticsEvent.h"
#include "game/util/QKTimeUtils.h"

namespace game {
namespace {

GameServiceLinks& Links() {
    return GameServiceLinks::Current();
}

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Year and month of a daily key "y-m-d"; false when the key is malformed.
bool KeyYearMonth(const std::string& key, int& year, int& month) {
    // Only the two dashes and the numbers before them matter; the day is not parsed. A month
    // written "03" or "3" reads as 3 either way, and text that std::stoi cannot read or that
    // exceeds an int throws and ends as false.
    const auto first = key.find('-');
    const auto second = first == std::string::npos ? first : key.find('-', first + 1);
    if (second == std::string::npos) return false;
    try {
        year = std::stoi(key.substr(0, first));
        month = std::stoi(key.substr(first + 1, second - first - 1));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A developer command code from the configuration; empty when the build has none.
std::string GmCode(const char* key) {
    if (!GameEntry::HasQKConfig()) return {};
    return GameEntry::QKConfig().CustomStr(key);
}

}  // namespace

void PlayerService::InitData() {
    Load();
}

void PlayerService::Load() {
    // The flags belong to this run, not to the record. They are reset before the upgrade below,
    // which can set HaveAddThemeUnlockTime again through AddUnlockThemeTimes.
    IsPassNewDaily = false;
    HaveAddThemeUnlockTime = false;
    HaveShowRedDotThisTime = false;
    auto stored = PlayerDataStore::Load(GameEntry::Setting(), nullptr);
    Data = stored ? std::move(*stored) : PlayerData::CreateNew(QKTimeUtils::CurrentTimeMillis());
    // Lists the upgrade does not know; a record without them would break their users.
    if (Data.IsMissing(PlayerData::ListField::FinishGuide)) {
        // One unfinished guide step is the minimum: FinishGuide ignores an index outside the list,
        // so with an empty list even step 0 could not be marked.
        if (Data.FinishGuide.empty()) Data.FinishGuide = {false};
        Data.SetMissing(PlayerData::ListField::FinishGuide, false);
    }
    Data.SetMissing(PlayerData::ListField::DailyList, false);
    Data.SetMissing(PlayerData::ListField::DownloadList, false);
    // Sorting comes before the upgrade because UpdateLastMaxStageId, which the upgrade may call,
    // takes the front entry for the lowest stage.
    SortStageList();
    UpdateOldData();
    UpdateLastMaxStageId();
    Save();
    // The flag is already set in the record; the call is repeated so that the ad side of this run
    // hears of it too.
    if (Data.IsAdBlocking) SetIsAdBlocking();
}

void PlayerService::Save() {
    PlayerDataStore::Save(GameEntry::Setting(), Data);
}

void PlayerService::FlushSave() {
    PlayerDataStore::Flush(GameEntry::Setting());
}

// ---- numbered stages

StageUserData* PlayerService::GetStageUserData(int stageId) {
    // A linear search that returns a pointer into the vector. Any later push_back or sort of
    // StageList can leave it dangling or pointing at another stage, so look the entry up again
    // after those.
    for (auto& entry : Data.StageList) {
        if (entry.StageId == stageId) return &entry;
    }
    return nullptr;
}

const StageUserData* PlayerService::GetStageUserData(int stageId) const {
    // The cast is sound because the other overload only reads the list; it lets both share one
    // search.
    return const_cast<PlayerService*>(this)->GetStageUserData(stageId);
}

int PlayerService::GetStarNumById(int stageId) const {
    const StageUserData* entry = GetStageUserData(stageId);
    return entry ? entry->StarNum : 0;
}

// A stage that was started but never ended still counts as a first play, since IsNewStage is
// cleared only when StageClear records an end.
bool PlayerService::IsFirstPlayStage(int stageId) const {
    const StageUserData* entry = GetStageUserData(stageId);
    return entry == nullptr || entry->PlayCount == 0 || entry->IsNewStage;
}

bool PlayerService::IsPassNewStageId(int stageId) const {
    const StageUserData* entry = GetStageUserData(stageId);
    return entry != nullptr && entry->IsPassNewStage;
}

// Takes the mark away rather than setting it: StageClear raises IsPassNewStage at the first crown,
// and this call lowers it once that has been dealt with. An unknown stage changes nothing and is
// not saved.
void PlayerService::SetIsPassNewStageId(int stageId) {
    StageUserData* entry = GetStageUserData(stageId);
    if (entry == nullptr) return;
    entry->IsPassNewStage = false;
    Save();
}

void PlayerService::StartPlayStage(int stageId) {
    if (StageUserData* entry = GetStageUserData(stageId)) {
        entry->PlayCount += 1;
    } else {
        // The new entry goes to the end, so the list has to be sorted again before the marks are
        // recomputed from it.
        Data.StageList.push_back({stageId, 0, false, 1, true, false});
        SortStageList();
        UpdateLastMaxStageId();
    }
    Save();
}

// Gives StageClear an entry to write to even when StartPlayStage was not called for the stage. The
// reference is valid until StageList next grows or is sorted.
StageUserData& PlayerService::EnsureStageEntry(int stageId) {
    if (StageUserData* entry = GetStageUserData(stageId)) return *entry;
    QKDebug::LogWarning("Stage " + std::to_string(stageId) +
                        " ended without a start entry; the entry is made now");
    Data.StageList.push_back({stageId, 0, false, 1, true, false});
    SortStageList();
    // Looked up afresh, because the push_back may have moved the storage and the sort may have
    // moved the entry.
    return *GetStageUserData(stageId);
}

void PlayerService::SortStageList() {
    std::stable_sort(
        Data.StageList.begin(), Data.StageList.end(),
        [](const StageUserData& a, const StageUserData& b) { return a.StageId < b.StageId; });
}

// Score marks are tested from the top, so a score that passes several gets the highest. With marks
// 100, 200 and 300, a won score of 250 gives 3 and 300 gives 4. Hearts decide only below the
// silver mark, where a count outside 1 to 3 gives 0.
int PlayerService::CrownTier(bool won, int hearts, int score, int silver, int gold, int colourful) {
    if (!won) return 0;
    const int heartTier = hearts >= 1 && hearts <= 3 ? hearts : 0;
    if (score >= colourful) return 4;
    if (score >= gold) return 3;
    if (score < silver) return heartTier;
    return 2;
}

// The cap of 3 matches SetThemeProgess, which takes three crowns per picture as complete.
int PlayerService::ThemeCrown(const StageResult& r) {
    return r.Won ? std::clamp(r.Hearts, 0, 3) : 0;
}

void PlayerService::StageClear(const StageResult& result) {
    const int stage = result.StageId;
    // Exactly one of the two runs, because GameDead calls GameEnd itself. Neither saves, so their
    // counters reach the disk with the Save at the end.
    if (result.Won) {
        GameEnd();
    } else {
        GameDead();
    }
    // Only a win on the current stage moves the player on; replaying an earlier stage leaves
    // StageId alone.
    if (result.Won && Data.StageId == stage) Data.StageId += 1;
    const int tier = CrownTier(result);
    StageUserData& entry = EnsureStageEntry(stage);
    // The first crown of a stage also raises IsPassNewStage. Later results can only lift StarNum,
    // so a loss, with tier 0, or a weaker win never takes crowns away.
    if (tier >= 1 && entry.StarNum == 0) {
        entry.IsPassNewStage = true;
        entry.StarNum = tier;
    } else if (tier > entry.StarNum) {
        entry.StarNum = tier;
    }
    // Won or lost, the stage now counts as reached.
    entry.IsNewStage = false;
    // Has to follow the clearing of IsNewStage, since the marks skip entries that are still new.
    UpdateLastMaxStageId();
    // The clear events of the first twenty stages lie two ids apart: stage 1 sends Level1Clear
    // itself, stage 2 Level1Clear + 2 and stage 20 Level1Clear + 38.
    if (result.Won && stage >= 1 && stage <= 20) {
        GameServiceLinks::Call(Links().OnEvent, "OnEvent",
                               StatisticsEvent::Level1Clear + 2 * (stage - 1));
    }
    Save();
}

int PlayerService::GetNextStageLevel(int curStageId) const {
    const int stageNum = GameService::StageNum;
    const int next = std::min(curStageId + 1, stageNum);
    // At or past the furthest mark there are no later cleared stages to skip, so the plain
    // successor is enough. Otherwise the search starts there: after stage 5, with 6 to 8 crowned
    // and 9 not, it returns 9.
    if (NextShowStageId <= curStageId) return next;
    // The first stage from `next` on without a crown, skipping a run of cleared stages.
    for (int n = next; n <= stageNum; ++n) {
        const StageUserData* entry = GetStageUserData(n);
        if (entry == nullptr || entry->StarNum <= 0) return n;
    }
    // Every stage from the successor on has a crown, so the last stage is offered again.
    return stageNum;
}

// Derives both marks from StageList, which must be sorted. LastShowStageId is the highest stage
// that is no longer new, at least 1, and the next is one more, even if that stage was lost:
// reaching 7 gives 8. The exception is stage 1 without a crown, which stays the next one. An empty
// list gives 1 and 2.
void PlayerService::UpdateLastMaxStageId() {
    LastShowStageId = 1;
    for (const auto& entry : Data.StageList) {
        if (!entry.IsNewStage) LastShowStageId = std::max(LastShowStageId, entry.StageId);
    }
    const bool firstUncleared =
        !Data.StageList.empty() && LastShowStageId == 1 && Data.StageList.front().StarNum == 0;
    // Adding one to the largest int would overflow, which is undefined behaviour for a signed
    // value.
    if (!firstUncleared && LastShowStageId == std::numeric_limits<int>::max()) {
        // Only a damaged record holds this id; the next stage stays the same one.
        engine::Log::Warning("The player record's furthest stage id is at the int limit");
        NextShowStageId = LastShowStageId;
        return;
    }
    NextShowStageId = firstUncleared ? LastShowStageId : LastShowStageId + 1;
}

bool PlayerService::UpdateOldData() {
    using F = PlayerData::ListField;
    bool changed = false;
    if (Data.IsMissing(F::CheckUpdateList)) {
        Data.CheckUpdateList.clear();
        Data.SetMissing(F::CheckUpdateList, false);
        changed = true;
    }
    // The flag makes this a one-time reset: the hint count returns to the default once and is left
    // alone on later loads.
    if (!Data.IsFixTipsCount) {
        Data.IsFixTipsCount = true;
        Data.TipsCount = PlayerData::DefaultTipsCount;
        changed = true;
    }
    if (Data.IsMissing(F::StageList)) {
        Data.StageList.clear();
        if (Data.StarNumList) {
            const auto& stars = *Data.StarNumList;
            // The older list holds only crown counts by position, and position 0 is stage 1.
            // Counts 3, 0, 2 become stages 1, 2 and 3 with those crowns, already in sorted order.
            for (std::size_t i = 0; i < stars.size(); ++i) {
                Data.StageList.push_back(
                    {static_cast<int>(i) + 1, stars[i], false, 1, false, false});
            }
        }
        Data.SetMissing(F::StageList, false);
        changed = true;
    }
    if (Data.IsMissing(F::ThemeUserList)) {
        Data.ThemeUserList.clear();
        Data.SetMissing(F::ThemeUserList, false);
        changed = true;
    }
    // Runs after the list repairs above, so that a stage list rebuilt from StarNumList counts
    // towards the chances.
    if (Data.VersionCode != PlayerData::CurrentVersionCode) {
        if (!Data.StageList.empty()) {
            // Load computes the marks only after this upgrade, so NextShowStageId has to be
            // brought up to date here first.
            UpdateLastMaxStageId();
            // Players who were far ahead get the unlock chances the stages since earned.
            if (NextShowStageId >= StagesPerUnlockChance) {
                // Whole hundreds count: a next stage of 250 gives 2 chances. Storing the current
                // version code below keeps the same record from earning them again at the next
                // load.
                AddUnlockThemeTimes(NextShowStageId / StagesPerUnlockChance);
            }
        }
        Data.VersionCode = PlayerData::CurrentVersionCode;
        Save();
        return true;
    }
    if (changed) Save();
    return changed;
}

void PlayerService::TestUnlockStage(int stageId) {
    for (int n = 1; n < stageId; ++n) {
        // Only gaps are filled, so stages already played keep their crowns and counts. The stage
        // with the given id is not added itself.
        if (GetStageUserData(n) == nullptr)
            Data.StageList.push_back({n, 0, false, 1, false, false});
    }
    SortStageList();
    Save();
}

// ---- daily challenge

void PlayerService::FinishDailyStage(const StageResult& result) {
    GameEnd();
    const DateTime& day = result.DailyTime;
    // IsFinishDaily builds its key with the same function; the two must stay alike, since days are
    // compared as text.
    const std::string key = DailyKey(day.Year(), day.Month(), day.Day());
    // The game count is kept whether or not the day was finished before.
    if (!Contains(Data.DailyList, key)) {
        // Raised only by the first win of that day's picture; a repeat adds no second key, which
        // IsFinishAllMonthDaily depends on when it counts.
        IsPassNewDaily = true;
        Data.DailyList.push_back(key);
    }
    Save();
}

bool PlayerService::IsFinishDaily(int year, int month, int day) const {
    return Contains(Data.DailyList, DailyKey(year, month, day));
}

std::vector<std::string> PlayerService::GetDailyFinishList(int year, int month) const {
    std::vector<std::string> list;
    for (const auto& key : Data.DailyList) {
        int y = 0;
        int m = 0;
        // Malformed keys are passed over, so a damaged entry neither appears in the list nor
        // counts towards a full month.
        if (KeyYearMonth(key, y, m) && y == year && m == month) list.push_back(key);
    }
    return list;
}

bool PlayerService::IsFinishAllMonthDaily(int year, int month) const {
    // Comparing counts is enough because FinishDailyStage stores each day once.
    return static_cast<int>(GetDailyFinishList(year, month).size()) ==
           DateTime::DaysInMonth(year, month);
}

int PlayerService::GetDailyLastUndoneDay(int year, int month) const {
    const DateTime today = QKTimeUtils::CurrentNetTime();
    const bool current = year == today.Year() && month == today.Month();
    // In the current month the search starts from today, so days still to come are not offered;
    // any other month starts from its last day.
    const int start = current ? today.Day() : DateTime::DaysInMonth(year, month);
    for (int day = start; day >= 1; --day) {
        if (!IsFinishDaily(year, month, day)) return day;
    }
    // With every day done the newest one is returned, so the caller still gets a real day;
    // GetPreLoadDailyDay returns 0 in that case.
    return start;
}

int PlayerService::GetPreLoadDailyDay() const {
    const DateTime daily = GameService::Instance().CurDailyTime;
    const DateTime today = QKTimeUtils::CurrentNetTime();
    const int year = daily.Year();
    const int month = daily.Month();
    const bool current = year == today.Year() && month == today.Month();
    const int start = current ? today.Day() : DateTime::DaysInMonth(year, month);
    for (int day = start; day >= 1; --day) {
        // The picture now chosen is skipped as well as the finished ones. If today is the 15th and
        // chosen, and the 14th is done, the result is 13.
        if (day == daily.Day() || IsFinishDaily(year, month, day)) continue;
        return day;
    }
    return 0;
}

// ---- theme albums

bool PlayerService::TryGetUnlockedTheme(int id, ThemeAtlasUserData*& data) {
    // Cleared first, so a failed search leaves null and not an old pointer. A found pointer goes
    // stale when SetUnlockTheme adds another theme.
    data = nullptr;
    for (auto& entry : Data.ThemeUserList) {
        if (entry.ThemeId == id) {
            data = &entry;
            return true;
        }
    }
    return false;
}

void PlayerService::SetUnlockTheme(int id) {
    ThemeAtlasUserData* entry = nullptr;
    // Unlocking a theme twice must not add a second entry or wipe the progress of the first.
    if (TryGetUnlockedTheme(id, entry)) return;
    Data.ThemeUserList.push_back({id, false, 0.0f, 0, 1, {}});
    Save();
}

void PlayerService::SetLikeTheme(int id, bool b) {
    ThemeAtlasUserData* entry = nullptr;
    if (TryGetUnlockedTheme(id, entry)) entry->IsLike = b;
    Save();
}

float PlayerService::SetThemeProgess(int tid, int id, int crown) {
    ThemeAtlasUserData* entry = nullptr;
    if (!TryGetUnlockedTheme(tid, entry)) {
        Save();
        return 0.0f;
    }
    // The crown is stored before the sum is taken, so the progress includes it. The entry pointer
    // stays valid, because only its inner crown list can grow here.
    SetThemeStageCrown(tid, id, crown);
    // The mark moves on only when its own picture earns a crown; replays of other pictures leave
    // it.
    if (crown > 0 && id == entry->PlayedLvNum) entry->PlayedLvNum = id + 1;
    const ThemeAtlasData* theme = GameService::Instance().GetThemeData(tid);
    const int pictures = theme ? theme->ImgNum : 0;
    // Three crowns per picture make a full album: with 10 pictures, 24 crowns give 24 / 30 = 0.8.
    // The test also keeps a theme without data or pictures from dividing by zero.
    if (pictures > 0) {
        const int sum = std::accumulate(entry->LvCrownNum.begin(), entry->LvCrownNum.end(), 0);
        entry->Progess = static_cast<float>(sum) / static_cast<float>(pictures * 3);
    } else {
        QKDebug::LogWarning("Theme " + std::to_string(tid) + " has no pictures; progress kept");
    }
    if (entry->Progess >= 1.0f) entry->LockStatus = 2;
    Save();
    return entry->Progess;
}

void PlayerService::SetThemeStageCrown(int tid, int id, int crown) {
    ThemeAtlasUserData* entry = nullptr;
    if (!TryGetUnlockedTheme(tid, entry) || id < 0) return;
    auto& crowns = entry->LvCrownNum;
    // The append adds a single slot, so the crown lands at index id only when id equals the
    // current size. A picture that already has a slot keeps its best crown.
    if (id >= static_cast<int>(crowns.size())) {
        crowns.push_back(crown);
    } else if (crown > crowns[static_cast<std::size_t>(id)]) {
        crowns[static_cast<std::size_t>(id)] = crown;
    }
}

// Returns 0 for a picture without a slot, 1 for one below three crowns and 2 for a full one. The
// first query also adds an empty slot without saving, so asking again about the same next picture
// gives 1.
int PlayerService::ChackThemeStageReapet(int tid, int id) {
    ThemeAtlasUserData* entry = nullptr;
    if (!TryGetUnlockedTheme(tid, entry)) return 0;
    if (id >= 0 && id < static_cast<int>(entry->LvCrownNum.size())) {
        return entry->LvCrownNum[static_cast<std::size_t>(id)] < 3 ? 1 : 2;
    }
    entry->LvCrownNum.push_back(0);
    return 0;
}

int PlayerService::GetThemeCrownNum(int tid, int id) const {
    for (const auto& entry : Data.ThemeUserList) {
        if (entry.ThemeId != tid) continue;
        if (id < 0 || id >= static_cast<int>(entry.LvCrownNum.size())) return 0;
        return entry.LvCrownNum[static_cast<std::size_t>(id)];
    }
    return 0;
}

int PlayerService::GetThemeUnlockStageNum(int tid) const {
    for (const auto& entry : Data.ThemeUserList) {
        if (entry.ThemeId == tid) return entry.PlayedLvNum;
    }
    return 0;
}

// Goes by the PlayedLvNum mark, not by the stored crown counts.
bool PlayerService::HasPlayeGetOneCrown() const {
    return std::any_of(Data.ThemeUserList.begin(), Data.ThemeUserList.end(),
                       [](const ThemeAtlasUserData& e) { return e.PlayedLvNum > 0; });
}

void PlayerService::AddUnlockThemeTimes(int i) {
    // Tested by subtraction, since the sum itself could overflow; the i > 0 part keeps the
    // subtraction in range. The count then stops at the int limit.
    if (i > 0 && Data.ThemeUnlockTims > std::numeric_limits<int>::max() - i) {
        engine::Log::Warning("The theme unlock chances are at their limit; " + std::to_string(i) +
                             " more are not counted");
        Data.ThemeUnlockTims = std::numeric_limits<int>::max();
    } else {
        Data.ThemeUnlockTims += i;
    }
    QKNotification::Push(this, Constant::Notification::EventId_Home,
                         Constant::Notification::Home_ShowThemeRedDot);
    HaveAddThemeUnlockTime = true;
    HaveShowRedDotThisTime = false;
    Save();
}

bool PlayerService::UseUnlockThemeTimes() {
    if (Data.ThemeUnlockTims <= 0) return false;
    Data.ThemeUnlockTims -= 1;
    Save();
    return true;
}

void PlayerService::AddThemeAdsTimes() {
    if (Data.ThemeAdsTims < std::numeric_limits<int>::max()) Data.ThemeAdsTims += 1;
    Save();
}

bool PlayerService::ChackThemeAdsTimes() {
    if (Data.ThemeAdsTims < ThemeAdsToUnlock) return false;
    // Back to zero rather than down by the price, so ads watched beyond the third are not carried
    // over.
    Data.ThemeAdsTims = 0;
    Save();
    return true;
}

void PlayerService::FinishThemeStage() {
    GameEnd();
    Save();
}

// ---- hints, guide, rating, remove-ads, counters

void PlayerService::AddTipsCount(int count) {
    // A negative count spends hints, and the total stops at zero: 2 hints and a count of -5 leave
    // 0.
    Data.TipsCount = std::max(0, Data.TipsCount + count);
    Save();
}

void PlayerService::FinishGuide(int index) {
    if (index < 0 || index >= static_cast<int>(Data.FinishGuide.size())) return;
    Data.FinishGuide[static_cast<std::size_t>(index)] = true;
    Save();
}

void PlayerService::GameEnd() {
    // Counted before the early returns, so games of rated players and of the first day are
    // included. The callers save.
    Data.GameCount += 1;
    if (Data.IsRate) return;
    // No rating prompt on the day of installation.
    if (QKTimeUtils::IsToday(QKTimeUtils::GetDateTimeM(Data.CreateTime))) return;
    auto& links = Links();
    // The rating form is held back only when both checks on the hint reward form are true.
    const bool hintReward =
        GameServiceLinks::Call(links.IsLoadingUIForm, "IsLoadingUIForm", false,
                               UIFormId::IntIncentiveForm) &&
        GameServiceLinks::Call(links.HasUIForm, "HasUIForm", false, UIFormId::IntIncentiveForm);
    if (hintReward) return;
    GameServiceLinks::Call(links.OpenUIForm, "OpenUIForm", UIFormId::RateForm, std::any{});
}

// A lost game adds to both counters, so a caller must not call GameEnd for it as well.
void PlayerService::GameDead() {
    Data.DeadCount += 1;
    GameEnd();
}

void PlayerService::SetRated() {
    Data.IsRate = true;
    Save();
}

void PlayerService::SetIsAdBlocking() {
    GameServiceLinks::Call(Links().SetAdBlocking, "SetAdBlocking");
    Data.IsAdBlocking = true;
    Save();
}

void PlayerService::IsNewDay() {
    // With this list empty, HasUpdateAsset answers false in updatable mode until each asset is
    // reported finished again. The download list stays.
    Data.CheckUpdateList.clear();
    GameService::Instance().ResetIniIncentiveCount();
    Save();
}

// ---- downloads

bool PlayerService::IsUpdatableMode() const {
    // Without a core or a resource component the answer is false, as in package mode.
    // HasDownloadAsset and HasUpdateAsset then report every asset as present.
    if (!GameEntry::HasCore()) return false;
    const auto* resource = GameEntry::Core().GetComponent<framework::ResourceComponent>();
    return resource != nullptr && !resource->PackageMode();
}

bool PlayerService::HasDownloadAsset(const std::string& assetName) const {
    return !IsUpdatableMode() || Contains(Data.DownloadList, assetName);
}

bool PlayerService::HasUpdateAsset(const std::string& assetName) const {
    return !IsUpdatableMode() || Contains(Data.CheckUpdateList, assetName);
}

// The result tells the caller whether the list changed, so an asset reported twice does not cause
// another save.
bool PlayerService::AddUnique(std::vector<std::string>& list, const std::string& name) {
    if (Contains(list, name)) return false;
    list.push_back(name);
    return true;
}

void PlayerService::OnFinishDownload(CallBackStatus status, std::int64_t length1,
                                     std::int64_t length2, const std::string& assetName) {
    (void)length1;
    (void)length2;
    if (status != CallBackStatus::CALL_SUCCESS && status != CallBackStatus::CALL_SURE) return;
    if (AddUnique(Data.DownloadList, assetName)) Save();
    if (AddUnique(Data.CheckUpdateList, assetName)) Save();
    using N = Constant::Notification;
    // Both refresh messages are sent even if the asset was already listed, and one asset name can
    // trigger both.
    if (assetName == GameService::GetDailyAtlasName(QKTimeUtils::CurrentNetTime())) {
        QKNotification::Push(this, N::EventId_Home, N::Home_RefreshMainDailyImg);
    }
    if (assetName.find("GameStageS") != std::string::npos) {
        QKNotification::Push(this, N::EventId_Home, N::Home_RefreshMainListImg);
    }
}

void PlayerService::ClearDownloadStateByNewDay() {
    Data.CheckUpdateList.clear();
}

void PlayerService::OnClearAsset(const std::vector<std::string>& assetNames) {
    for (const auto& name : assetNames) {
        // The name leaves both lists before its files are deleted, so in updatable mode the asset
        // counts as absent from here on. A single save after the loop covers all names.
        std::erase(Data.DownloadList, name);
        std::erase(Data.CheckUpdateList, name);
        if (GameEntry::HasCore()) {
            if (auto* resource = GameEntry::Core().GetComponent<framework::ResourceComponent>()) {
                resource->DeleteResourceGroup(name);
            }
        }
    }
    Save();
}

// ---- developer commands

bool PlayerService::OnGMCommand(const std::string& commandData) {
    const auto hash = commandData.find('#');
    if (hash == std::string::npos) return false;
    const std::string code = commandData.substr(0, hash);
    std::string argument = commandData.substr(hash + 1);
    // The argument ends at a second '#', so "code#1#x" gives "1"; "code#" gives an empty argument.
    argument = argument.substr(0, argument.find('#'));
    // GmCode returns an empty text when there is no configuration, so an input such as "#1" would
    // otherwise match a command.
    if (code.empty()) return false;
    using N = Constant::Notification;
    auto& links = Links();
    const auto message = [&links](const char* textKey) {
        GameServiceLinks::Call(links.ShowMessage, "ShowMessage", std::string("TipsKey"),
                               std::string(textKey), std::string("OkKey"));
    };
    if (code == GmCode(Constant::GM::GmPassLevel)) {
        const bool on = argument == "1";
        // Any argument other than "1" switches the view off. The setting is written before the
        // game is notified, so a listener that reads it finds the new value.
        GameEntry::Setting().SetBool(Constant::GM::GmViewSettingKey, on);
        QKNotification::Push(this, N::EventId_Game, N::Game_GM_View);
        message(on ? "FeedBackShowKey" : "FeedBackNoShowKey");
        return true;
    }
    if (code == GmCode(Constant::GM::GmAllLevel)) {
        TestUnlockStage(GameService::StageNum);
        QKNotification::Push(this, N::EventId_Home, N::Home_RefreshMainListImg);
        message("FeedBackUnLockKey");
        return true;
    }
    if (code == GmCode(Constant::GM::GmAd)) return true;
    if (code == GmCode(Constant::GM::GmOpen)) {
        GameServiceLinks::Call(links.OpenUIForm, "OpenUIForm", UIFormId::GMForm, std::any{});
        return true;
    }
    return false;
}

// Stage 7 gives "Stage__7" with two underscores, while theme keys have one between their parts; a
// key built elsewhere has to match this exactly.
std::string PlayerService::WatchAdStageKey(int stageId) {
    return std::string("Stage_") + "_" + std::to_string(stageId);
}

std::string PlayerService::WatchAdThemeKey(int tid, int id) {
    return "Theme_" + std::to_string(tid) + "_" + std::to_string(id);
}

}  // namespace game
