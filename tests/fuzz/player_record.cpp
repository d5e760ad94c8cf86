// The player record stored in the settings: read, upgraded from older layouts and saved
// back as a launch does, plus the record's own round trip (what is read writes back to
// text that reads again the same).

#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "framework/EventSystem.h"
#include "framework/FrameworkCore.h"
#include "framework/SettingComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/GameEntryBase.h"
#include "game/data/QKConfigComponent.h"
#include "game/player/PlayerDataStore.h"
#include "game/player/PlayerService.h"

namespace {

// A framework with a settings store that has no file: saves stay in memory.
void StartFramework() {
    static framework::FrameworkCore* core = [] {
        auto* made = new framework::FrameworkCore();
        made->AddComponent<framework::EventSystem>();
        made->AddComponent<framework::SettingComponent>();
        made->AddComponent<game::QKConfigComponent>();
        game::GameEntryBase::SetCore(made);
        return made;
    }();
    (void)core;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    StartFramework();
    const std::string text(fuzz::Text(data, size));
    std::string reason;
    if (const auto record = game::PlayerDataStore::Parse(text, reason)) {
        const std::string again = nlohmann::ordered_json(*record).dump();
        std::string why;
        const auto reread = game::PlayerDataStore::Parse(again, why);
        fuzz::Require(reread.has_value(), "a record read back from its own text reads again");
        fuzz::Require(nlohmann::ordered_json(*reread).dump() == again,
                      "a record's text is stable across a round trip");
    }
    auto& settings = game::GameEntry::Setting();
    settings.RemoveAllSettings();
    settings.SetString(game::Constant::Player::PlayerData, text);
    game::PlayerService::Instance().Load();
    return 0;
}
