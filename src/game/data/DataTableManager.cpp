/*
 * Loads raw text tables and keeps them by name. InitDataTable splits the list, marks each name as
 * pending and requests it; the load callbacks store the text and set the flag, and a repeating
 * timer stops itself once AllLoaded is true.
 */
#include "game/data/DataTableManager.h"

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/TimerManager.h"
#include "framework/ResourceComponent.h"
#include "framework/TextAsset.h"
#include "game/app/GameEntry.h"
#include "game/data/AssetUtility.h"

namespace game {

void DataTableManager::InitDataTable(std::string_view allName) {
    // Only the flags start afresh; texts from an earlier call stay readable through GetTable.
    m_LoadedFlag.clear();
    m_Timer.Cancel();
    if (engine::App* app = engine::App::Current()) {
        m_Timer = app->Timers().Repeat(
            0.1,
            [this] {
                if (AllLoaded()) m_Timer.Cancel();
            },
            engine::TimerManager::kForever, engine::TimerManager::Clock::Real, engine::TimerManager::OwnedBy(m_Owner));
    }
    std::size_t start = 0;
    // Empty parts are skipped: "A||B" loads A and B. With "A|" start ends up equal to the size,
    // where substr is still valid and gives an empty name.
    while (start <= allName.size()) {
        const std::size_t bar = allName.find('|', start);
        const std::string name(allName.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (!name.empty()) {
            // The flag must be set before the request, or a load that finished at once would have
            // its true overwritten.
            m_LoadedFlag[name] = false;
            GetDataTableData(name);
        }
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
}

void DataTableManager::GetDataTableData(const std::string& name) {
    const std::string asset = AssetUtility::GetDataTableAsset(name, QKLoadType::Text);
    framework::LoadAssetCallbacks callbacks;
    callbacks.success = [this, name](const std::string&, std::shared_ptr<framework::Asset> loaded, float,
                                     const std::any&) {
        // An asset that is not text still counts as arrived, but GetTable gives null for it unless
        // an earlier text is kept.
        if (auto* text = dynamic_cast<framework::TextAsset*>(loaded.get())) m_DataTables[name] = text->Text();
        m_LoadedFlag[name] = true;
    };
    callbacks.failure = [asset](const std::string&, framework::LoadResourceStatus, const std::string& error,
                                const std::any&) {
        engine::Log::Error("Can not load data table '" + asset + "' with error message '" + error + "'.");
    };
    GameEntry::Resource().LoadAsset(asset, framework::AssetType::Text, 0, std::move(callbacks));
}

const std::string* DataTableManager::GetTable(const std::string& name) const {
    const auto it = m_DataTables.find(name);
    return it == m_DataTables.end() ? nullptr : &it->second;
}

// True as well when no names are pending, as after an empty list.
bool DataTableManager::AllLoaded() const {
    for (const auto& [name, loaded] : m_LoadedFlag) {
        if (!loaded) return false;
    }
    return true;
}

}  // namespace game
