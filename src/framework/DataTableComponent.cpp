/*
 * Owns data tables by full name and fills them from assets that arrive through callbacks. Each
 * adopted table also gets a serial number, and a read in flight remembers that number instead of
 * the table's address. When the bytes arrive, the callback first checks the life token, then looks
 * the table up by serial, parses, and fires a success or failure event. Tables are handed out as
 * raw pointers that hold until the table is destroyed or Shutdown runs.
 */
#include "framework/DataTableComponent.h"

#include <chrono>

#include "engine/Log.h"
#include "framework/EventSystem.h"
#include "framework/LoadDataTableFailureEventArgs.h"
#include "framework/LoadDataTableSuccessEventArgs.h"

namespace framework {

DataTableComponent::DataTableComponent(EventSystem& events, AssetBytesReader::Read reader)
    : m_Events(events), m_Reader(std::move(reader)), m_LifeToken(std::make_shared<int>(0)) {}

DataTableComponent::~DataTableComponent() = default;

// Replacing the token releases the only strong reference to the old one, so callbacks of earlier
// reads find their weak reference expired. Reads started afterwards take the new token and work as
// usual. m_NextSerial is not reset, so old serials don't come back.
void DataTableComponent::Shutdown() {
    m_Tables.clear();
    m_Serials.clear();
    m_LifeToken = std::make_shared<int>(0);
}

bool DataTableComponent::IsBinaryAssetName(std::string_view assetName) {
    // The comparison is case-sensitive: "Stage.bytes" is binary, "Stage.BYTES" is read as text.
    return assetName.ends_with(".bytes");
}

DataTableBase* DataTableComponent::Adopt(std::unique_ptr<DataTableBase> table) {
    // The reference points into the table object itself, which stays at its address when the
    // unique_ptr is moved into the map below.
    const std::string& name = table->Name();
    if (m_Tables.find(name) != m_Tables.end()) {
        engine::Log::Error("Already exist data table '" + name + "'.");
        // The rejected table is destroyed on return, because this function took ownership of it.
        return nullptr;
    }
    DataTableBase* raw = table.get();
    // Serials start at 1 and grow with every adopted table. A new table may get the address of a
    // destroyed one, but not its serial.
    m_Serials[raw] = ++m_NextSerial;
    m_Tables.emplace(name, std::move(table));
    return raw;
}

DataTableBase* DataTableComponent::CreateDataTable(std::string_view rowTypeFullName,
                                                   std::string_view subName) {
    auto table = DataRowRegistry::CreateTable(rowTypeFullName, std::string(subName));
    if (!table) {
        engine::Log::Warning("Can not get data row type with class name '" +
                             std::string(rowTypeFullName) + "'.");
        return nullptr;
    }
    return Adopt(std::move(table));
}

bool DataTableComponent::HasDataTable(std::string_view rowTypeFullName,
                                      std::string_view subName) const {
    return GetDataTable(rowTypeFullName, subName) != nullptr;
}

DataTableBase* DataTableComponent::GetDataTable(std::string_view rowTypeFullName,
                                                std::string_view subName) const {
    auto it = m_Tables.find(DataTableBase::FullName(rowTypeFullName, subName));
    return it == m_Tables.end() ? nullptr : it->second.get();
}

// Matches on the C++ type rather than the name, so typed lookups need no registered name. The
// typed GetDataTable casts its result relying on this match.
DataTableBase* DataTableComponent::FindByType(const std::type_info& type,
                                              std::string_view subName) const {
    for (const auto& [name, table] : m_Tables) {
        if (table->RowType() == std::type_index(type) && table->SubName() == subName) {
            return table.get();
        }
    }
    return nullptr;
}

DataTableBase* DataTableComponent::FindBySerial(std::uint64_t serial) const {
    for (const auto& [table, s] : m_Serials) {
        // The map's keys are pointers to const, but the tables belong to this component as
        // non-const objects, so the cast only restores that access.
        if (s == serial) return const_cast<DataTableBase*>(table);
    }
    return nullptr;
}

// The order is that of the full names, since m_Tables is a sorted map. The component keeps
// ownership of the tables.
std::vector<DataTableBase*> DataTableComponent::GetAllDataTables() const {
    std::vector<DataTableBase*> tables;
    tables.reserve(m_Tables.size());
    for (const auto& [name, table] : m_Tables) tables.push_back(table.get());
    return tables;
}

bool DataTableComponent::DestroyDataTable(std::string_view rowTypeFullName,
                                          std::string_view subName) {
    return DestroyDataTable(GetDataTable(rowTypeFullName, subName));
}

bool DataTableComponent::DestroyDataTable(const DataTableBase* table) {
    if (table == nullptr) return false;
    auto it = m_Tables.find(table->Name());
    // The name alone is not enough: a table made elsewhere may share it. Only the very object
    // stored here is destroyed. The pointer must still be live, as its name is read first.
    if (it == m_Tables.end() || it->second.get() != table) return false;
    m_Serials.erase(table);
    m_Tables.erase(it);
    return true;
}

void DataTableComponent::FireFailure(const std::string& assetName, const std::string& message,
                                     std::any userData) {
    engine::Log::Warning("Load data table '" + assetName + "' failure: " + message);
    m_Events.Fire(this,
                  LoadDataTableFailureEventArgs::Create(assetName, message, std::move(userData)));
}

// Parses into the table on the spot and reports through the return value and `error`. Only null is
// refused here; ReadData also demands that the component owns the table.
bool DataTableComponent::ParseData(DataTableBase* table, std::string_view data, bool binary,
                                   const std::any& userData, std::string* error) {
    if (table == nullptr) {
        if (error != nullptr) *error = "Data table is invalid.";
        return false;
    }
    std::string reason;
    if (table->ParseData(data, binary, userData, &reason)) return true;
    if (error != nullptr) *error = reason;
    return false;
}

void DataTableComponent::ReadData(DataTableBase* table, const std::string& assetName, int priority,
                                  std::any userData) {
    // The lookup compares addresses without touching the table, so a pointer to a destroyed table
    // is turned down without being read.
    if (table == nullptr || m_Serials.find(table) == m_Serials.end()) {
        FireFailure(assetName, "Data table is invalid.", std::move(userData));
        return;
    }
    if (!m_Reader) {
        FireFailure(assetName, "No asset reader is set.", std::move(userData));
        return;
    }
    const std::uint64_t serial = m_Serials[table];
    const bool binary = IsBinaryAssetName(assetName);
    const auto started = std::chrono::steady_clock::now();
    std::weak_ptr<int> alive = m_LifeToken;
    // The user data travels in a shared box: exactly one of the callbacks consumes it.
    auto box = std::make_shared<std::any>(std::move(userData));

    // Captures the serial, not the table: if table 3 is destroyed and its address reused by table
    // 4, the lookup for 3 finds nothing and the data can't land in the wrong table.
    auto onSuccess = [this, alive, serial, assetName, binary, started, box](std::string_view data) {
        // Has to come before any use of `this`, which may be gone when the bytes arrive.
        if (alive.expired()) return;
        DataTableBase* target = FindBySerial(serial);
        if (target == nullptr) {
            FireFailure(assetName, "Data table was destroyed before its data arrived.",
                        std::move(*box));
            return;
        }
        std::string reason;
        // The row parser only borrows the user data by const reference, so the box is still full
        // and can be moved into whichever event follows.
        if (!target->ParseData(data, binary, *box, &reason)) {
            FireFailure(assetName, reason, std::move(*box));
            return;
        }
        // The time runs from the ReadData call to the end of parsing, so it includes both waiting
        // and parsing.
        const float seconds =
            std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count();
        m_Events.Fire(this,
                      LoadDataTableSuccessEventArgs::Create(assetName, seconds, std::move(*box)));
    };
    auto onFailure = [this, alive, assetName, box](const std::string& message) {
        if (alive.expired()) return;
        // The fallback text keeps the event from carrying an empty reason.
        FireFailure(assetName, message.empty() ? "Can not read the asset." : message,
                    std::move(*box));
    };
    m_Reader(assetName, priority, std::move(onSuccess), std::move(onFailure));
}

}  // namespace framework
