/*
 * A developer panel that changes a running game: pan and zoom factors, stages, theme records,
 * resource groups, background and debug views. OnInit ties inputs and buttons to handlers, and
 * Show opens the form or brings back the one already open. Handlers with an input trim and check
 * its text, refuse a bad value through Tell before touching anything, and otherwise act on the
 * services and report the result. What concerns the board or the home screen is posted as a
 * notification, so the panel needs no pointer to those screens.
 */
#include "game/app/GMForm.h"

#include <algorithm>

#include "engine/FormBinding.h"
#include "engine/InputField.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "framework/ResourceComponent.h"
#include "framework/SettingComponent.h"
#include "framework/UIComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/QKNotification.h"
#include "game/app/QKString.h"
#include "game/gameplay/GameService.h"
#include "game/platform/PlatformComponent.h"
#include "game/player/PlayerService.h"
#include "game/resources/DownloadManager.h"
#include "game/resources/NetworkExtension.h"
#include "game/resources/ResourceStorage.h"
#include "game/resources/UpdateResourceService.h"
#include "game/ui/UIExtension.h"
#include "game/util/DeviceNumberFormat.h"

namespace game {

using N = Constant::Notification;

namespace {

// A missing field reads as empty text, which the handlers refuse like an empty entry, so they need
// no null test of their own.
std::string TextOf(const engine::InputField* field) {
    return field != nullptr ? QKString::Trim(field->GetText()) : std::string();
}

// The pieces of `text` between commas.
std::vector<std::string> SplitAtCommas(const std::string& text) {
    // The result has at least one piece, even for an empty text, which is why SetThemePlayedCount
    // may read parts[0] unchecked.
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // For "3,12" the first turn takes one character from 0, "3", and start becomes 2. The
        // second finds no comma, so the length is npos minus 2, which substr cuts at the end of
        // the text, giving "12". After a trailing comma start equals the text's length, which
        // substr still accepts, and the last piece is empty.
        parts.push_back(QKString::Trim(text.substr(start, comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

void GMForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName, [] { return std::make_unique<GMForm>(); });
}

void GMForm::Show() {
    // The cast gives null both when no such form is open and when the open one has another logic
    // class; either way the code goes on to the open request.
    if (GMForm* open = dynamic_cast<GMForm*>(UIExtension::GetUIForm(UIFormId::GMForm))) {
        open->OnHandleClick();
        return;
    }
    // A form still loading is not found by the lookup above, so without this test a second call
    // during the load would request the panel again.
    if (!UIExtension::IsLoadingUIForm(UIFormId::GMForm)) UIExtension::OpenUIForm(UIFormId::GMForm);
}

void GMForm::OnInit(const std::any& userData) {
    UGuiForm::OnInit(userData);
    engine::FormBinding bind(GetNode());
    Content = bind.GetNode("Content");
    ShakeInput = bind.Get<engine::InputField>("Content/Shake/Input");
    MoveSpeed = bind.Get<engine::InputField>("Content/Move/Input");
    ScaleSpeed = bind.Get<engine::InputField>("Content/Scale/Input");
    DownAb = bind.Get<engine::InputField>("Content/Download/Input");
    DeleAb = bind.Get<engine::InputField>("Content/Delete/Input");
    lvTxt = bind.Get<engine::InputField>("Content/Unlock/Input");
    lvTxt2 = bind.Get<engine::InputField>("Content/Theme/Input");
    m_Message = bind.Get<engine::Text>("Content/Message");
    bind.OnClick("Handle", [this] { OnHandleClick(); });
    bind.OnClick("Content/CloseBtn", [this] { OnCloseClick(); });
    bind.OnClick("Content/Shake/Btn", [this] { OnShakeClick(); });
    bind.OnClick("Content/Move/Btn", [this] { OnSetMoveSpeedClick(); });
    bind.OnClick("Content/Scale/Btn", [this] { OnSetScaleSpeedClick(); });
    // The numbers 3 to 6 are the case labels in OnTouchClick; a button and its case must change
    // together.
    bind.OnClick("Content/Download/Btn", [this] { OnTouchClick(3); });
    bind.OnClick("Content/Delete/Btn", [this] { OnTouchClick(4); });
    bind.OnClick("Content/Unlock/Btn", [this] { OnTouchClick(5); });
    bind.OnClick("Content/Theme/Btn", [this] { OnTouchClick(6); });
    bind.OnClick("Content/Actions/ShowDiff", [this] { OnShowDiffClick(); });
    bind.OnClick("Content/Actions/Clear", [this] { OnClearClick(); });
    bind.OnClick("Content/Actions/View", [this] { KaiGua(); });
    bind.OnClick("Content/Actions/UnlockAll", [this] { OnUnlockAllStageClick(); });
    // bg is captured by value because the click comes long after the loop variable is gone. The
    // form needs nodes Bg0 to Bg3.
    for (int bg = 0; bg <= 3; ++bg)
        bind.OnClick("Content/Backgrounds/Bg" + std::to_string(bg), [this, bg] { OnChangeBGClick(bg); });
    bind.OnClick("Content/Backgrounds/Album", [this] { AddUnlockThemeTimes(); });
    bind.OnClick("Content/Backgrounds/Picture", [this] { Jietu(); });
    // Failed bindings are only logged and the panel stays usable, so the code below tests its node
    // and field pointers for null before using them.
    if (!bind.Ok()) engine::Log::Error(bind.Error());
}

void GMForm::OnOpen(const std::any& userData) {
    UGuiForm::OnOpen(userData);
    SetContentActive(true);
    // Clears the message and its colour before the panel is shown with fresh values.
    Tell("");
    OnGMClick();
}

std::string GMForm::MessageText() const { return m_Message != nullptr ? m_Message->GetText() : ""; }

void GMForm::Tell(const std::string& text, bool error) {
    // Logged before the null test, so a refusal leaves a trace even when the form has no message
    // field.
    if (error) engine::Log::Warning("Developer panel: " + text);
    if (m_Message == nullptr) return;
    m_Message->SetText(text);
    // The colour is set every time; otherwise a success after an error would keep the error
    // colour.
    m_Message->SetColor(error ? engine::Color::FromBytes(0xFF, 0x8A, 0x80) : engine::Color::White());
}

void GMForm::SetContentActive(bool active) {
    if (Content != nullptr) Content->SetActive(active);
}

void GMForm::OnHandleClick() {
    SetContentActive(true);
    OnGMClick();
}

// Runs on opening and on each tap of the handle. It rewrites both fields from the factors in
// force, so a refused entry left in a field is replaced by the real value. DeviceNumberFormat also
// parses the entries, so a number shown here can be confirmed as it stands.
void GMForm::OnGMClick() {
    GetNode().SetActive(true);
    if (MoveSpeed != nullptr) MoveSpeed->SetTextWithoutNotify(DeviceNumberFormat::Format(GameService::MoveFactor));
    if (ScaleSpeed != nullptr)
        ScaleSpeed->SetTextWithoutNotify(DeviceNumberFormat::Format(GameService::ScaleFactor));
}

void GMForm::OnCloseClick() { Close(true); }

// Shared entry of the four buttons that work on a typed name or number. A tag without a case does
// nothing.
void GMForm::OnTouchClick(int tag) {
    switch (tag) {
        case 3: {
            const std::string group = TextOf(DownAb);
            if (group.empty()) {
                Tell("Type the name of a resource group to update.", true);
                return;
            }
            // A mistyped name is caught here, where the panel can still say so, before the update
            // is requested.
            if (!GameEntry::Resource().HasResourceGroup(group)) {
                Tell("No resource group " + Quoted(group) + " in the version list.", true);
                return;
            }
            NetworkExtension::TryUpdateResources(UpdateResourceService::Instance(), group, {}, 0);
            Tell("Resource group " + Quoted(group) + " queued for download.");
            return;
        }
        case 4: {
            const std::string group = TextOf(DeleAb);
            if (group.empty()) {
                Tell("Type the name of a resource group to delete.", true);
                return;
            }
            // The picture on the board and the next one to play stay, as in the storage page.
            if (ResourceStorage::ProtectedGroups().contains(group)) {
                Tell("Resource group " + Quoted(group) + " is in use and is kept.", true);
                return;
            }
            // The files go first and the player service is told afterwards, so a delete that fails
            // leaves the player's download record as it was.
            if (!GameEntry::Resource().DeleteResourceGroup(group)) {
                Tell("Resource group " + Quoted(group) + " is not in the version list: nothing deleted.",
                     true);
                return;
            }
            // The player service forgets the download, so the pictures are fetched again.
            PlayerService::Instance().OnClearAsset({group});
            Tell("Resource group " + Quoted(group) + " deleted.");
            return;
        }
        case 5: {
            const std::string text = TextOf(lvTxt);
            const auto n = QKString::ParseNumber<int>(text);
            // Stage numbers start at 1, so 0 and negatives are refused along with text that is no
            // number.
            if (!n || *n < 1) {
                Tell(Quoted(text) + " is not a stage number: nothing changed.", true);
                return;
            }
            // Records for stages the game does not have would only clutter the player record.
            const int upTo = std::min(*n, GameService::StageNum);
            UnlockStagesBelow(upTo);
            // Names the capped number, not the typed one: an entry beyond StageNum is reported as
            // StageNum.
            Tell("Stages up to " + std::to_string(upTo) + " unlocked.");
            return;
        }
        case 6:
            SetThemePlayedCount();
            return;
        default:
            return;
    }
}

// Sets how many pictures of a theme count as played, from a text such as "3,12" for theme 3 and 12
// pictures. A theme the player has no record of gets one.
void GMForm::SetThemePlayedCount() {
    const std::string text = TextOf(lvTxt2);
    const std::vector<std::string> parts = SplitAtCommas(text);
    const auto id = QKString::ParseNumber<int>(parts[0]);
    // Exactly two pieces are required: "3" and "3,12,5" both leave count empty and are refused
    // below, and so is "3," because its second piece is not a number.
    const auto count = parts.size() == 2 ? QKString::ParseNumber<int>(parts[1]) : std::nullopt;
    if (!id || !count || *count < 0) {
        Tell(Quoted(text) + " is not \"theme id,played count\": nothing changed.", true);
        return;
    }
    PlayerService& player = PlayerService::Instance();
    // Has to be a reference: a copy would take the change and Save would store the old list.
    auto& themes = player.Data.ThemeUserList;
    const auto found = std::find_if(themes.begin(), themes.end(),
                                    [&](const ThemeAtlasUserData& d) { return d.ThemeId == *id; });
    if (found != themes.end()) {
        // Only the count changes; the like, lock status and progress of an existing record stay.
        found->PlayedLvNum = *count;
    } else {
        // A new record needs its other members filled in as well, since there is nothing earlier
        // to keep.
        ThemeAtlasUserData record;
        record.IsLike = false;
        record.LockStatus = 2;
        record.ThemeId = *id;
        record.Progess = 1.0f;
        record.PlayedLvNum = *count;
        themes.push_back(record);
    }
    // The list was edited directly in Data, past the service's own methods, so the saving has to
    // be asked for here.
    player.Save();
    Tell("Theme " + std::to_string(*id) + ": " + std::to_string(*count) + " pictures played.");
}

void GMForm::OnShakeClick() {
    const std::string text = TextOf(ShakeInput);
    const auto time = QKString::ParseNumber<int>(text);
    if (!time || *time <= 0) {
        Tell(Quoted(text) + " is not a duration in milliseconds: nothing done.", true);
        return;
    }
    if (GameEntry::HasPlatform()) GameEntry::GamePlatform().Vibrate(*time);
    // The setting is read only to word the answer; with nothing stored it counts as on.
    const bool on = GameEntry::Setting().GetBool(Constant::Setting::Vibrate, true);
    Tell(on ? "Vibrating for " + std::to_string(*time) + " ms."
            : "Vibration is switched off in the settings.");
}

void GMForm::OnShowDiffClick() {
    // The panel only posts the request. Whether rings are showing is known to the listener, not
    // here, so the message speaks of a toggle and not of on or off.
    QKNotification::Push(this, N::EventId_Game, N::Game_ShowDiff);
    Tell("Difference rings toggled.");
}

void GMForm::OnClearClick() {
    // Hides the content but not the form: the handle lies outside Content and can bring the panel
    // back after the stage is won.
    SetContentActive(false);
    QKNotification::Push(this, N::EventId_Game, N::Game_GmSuccess);
}

void GMForm::OnSetMoveSpeedClick() {
    const std::string text = TextOf(MoveSpeed);
    const auto v = DeviceNumberFormat::Parse(text);
    // Zero and negatives are refused like unreadable text, so a factor set from here is above 0;
    // the message then shows the one still in force.
    if (!v || *v <= 0.0f) {
        Tell(Quoted(text) + " is not a positive decimal number: the pan factor stays " +
                 DeviceNumberFormat::Format(GameService::MoveFactor) + ".",
             true);
        return;
    }
    // Takes effect through a static member and is not written to the settings, so it lasts only as
    // long as the process.
    GameService::MoveFactor = *v;
    Tell("Pan factor " + DeviceNumberFormat::Format(*v) + " until the game restarts.");
}

// Works like OnSetMoveSpeedClick, on the zoom factor. The two checks are separate copies, so a
// changed limit has to be made in both.
void GMForm::OnSetScaleSpeedClick() {
    const std::string text = TextOf(ScaleSpeed);
    const auto v = DeviceNumberFormat::Parse(text);
    if (!v || *v <= 0.0f) {
        Tell(Quoted(text) + " is not a positive decimal number: the zoom factor stays " +
                 DeviceNumberFormat::Format(GameService::ScaleFactor) + ".",
             true);
        return;
    }
    GameService::ScaleFactor = *v;
    Tell("Zoom factor " + DeviceNumberFormat::Format(*v) + " until the game restarts.");
}

void GMForm::OnChangeBGClick(int bgType) {
    QKNotification::Push(this, N::EventId_Home, N::ChangeBG);
    QKNotification::Push(this, N::EventId_Game, N::ChangeBG);
    GameService::BgType = bgType;
    // The message field is part of Content, so the text set next is seen only when the handle
    // shows the panel again.
    SetContentActive(false);
    Tell("Background " + std::to_string(bgType) + ".");
}

// Takes the same route as a typed stage number, with the highest stage in place of the entry.
void GMForm::OnUnlockAllStageClick() {
    UnlockStagesBelow(GameService::StageNum);
    Tell("Every stage unlocked.");
}

// Common end of both unlock buttons. Callers pass at most StageNum, as no limit is applied here.
void GMForm::UnlockStagesBelow(int stageId) {
    PlayerService& player = PlayerService::Instance();
    player.TestUnlockStage(stageId);
    // The home list reads the furthest stage: it opens the new stages at once.
    player.UpdateLastMaxStageId();
    // Comes last, so that the list is not told to refresh before the furthest stage is up to date.
    QKNotification::Push(this, N::EventId_Home, N::Home_RefreshMainListImg);
}

void GMForm::AddUnlockThemeTimes() {
    PlayerService::Instance().AddUnlockThemeTimes(1);
    Tell("One more album unlock.");
}

void GMForm::KaiGua() {
    // Stored before the message goes out, so a listener that reads the flag on Game_GM_View
    // already finds it true. A second tap does not switch it off again.
    GameEntry::Setting().SetBool(Constant::GM::GmViewSettingKey, true);
    QKNotification::Push(this, N::EventId_Game, N::Game_GM_View);
    Tell("Play screen debug buttons on until the game restarts.");
}

void GMForm::Jietu() {
    // The stage is fixed at 1 and no input is read, whatever stage is on the board.
    DownloadManager::Instance().DownloadStagePicture(1);
    Tell("Saving the picture of stage 1.");
}

}  // namespace game
