#pragma once
// A loader of raw text tables by name, beside the typed data-table store: each table is
// read as text and kept under its name; a repeating check notices when all have arrived.

#include <map>
#include <string>
#include <string_view>

#include "engine/TimerHandle.h"
#include "engine/TimerOwner.h"
#include "game/app/QKInstance.h"

namespace game {

class DataTableManager : public QKInstance<DataTableManager> {
public:
    void InitData() override { m_DataTables.clear(); }

    // Loads every name of "A|B|C" and checks every 0.1 s whether all have arrived.
    void InitDataTable(std::string_view allName);
    void GetDataTableData(const std::string& name);

    // The text of a loaded table, or null.
    const std::string* GetTable(const std::string& name) const;
    bool AllLoaded() const;
    bool Checking() const { return m_Timer.IsActive(); }

private:
    std::map<std::string, std::string> m_DataTables;
    std::map<std::string, bool> m_LoadedFlag;
    engine::TimerHandle m_Timer;
    engine::TimerOwner m_Owner;
};

}  // namespace game
