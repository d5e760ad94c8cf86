#pragma once
// The data-table store: creates tables of registered row classes (optionally under a
// sub-name), reads table assets into them through the injected asset reader and reports
// each read on the event system (LoadDataTableSuccessEventArgs /
// LoadDataTableFailureEventArgs, carrying the caller's user data). Assets whose name ends
// in ".bytes" are binary tables, all others text tables.

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "framework/AssetBytesReader.h"
#include "framework/DataRowRegistry.h"
#include "framework/DataTable.h"
#include "framework/DataTableBase.h"
#include "framework/FrameworkComponent.h"

namespace framework {

class EventSystem;

class DataTableComponent final : public FrameworkComponent {
public:
    explicit DataTableComponent(EventSystem& events, AssetBytesReader::Read reader = {});
    ~DataTableComponent() override;

    const char* Name() const override { return "DataTable"; }
    // Destroys every table; reads still under way report nothing when they arrive.
    void Shutdown() override;

    void SetAssetReader(AssetBytesReader::Read reader) { m_Reader = std::move(reader); }

    // A new table of the row class registered under `rowTypeFullName`. An unknown class
    // logs "Can not get data row type with class name '{0}'." and a table that already
    // exists logs "Already exist data table '{0}'."; both return nullptr.
    DataTableBase* CreateDataTable(std::string_view rowTypeFullName, std::string_view subName = {});
    template <typename T>
    DataTable<T>* CreateDataTable(std::string_view subName = {}) {
        auto table = std::make_unique<DataTable<T>>(DataRowRegistry::NameOrTypeName<T>(),
                                                    std::string(subName));
        return static_cast<DataTable<T>*>(Adopt(std::move(table)));
    }

    bool HasDataTable(std::string_view rowTypeFullName, std::string_view subName = {}) const;
    template <typename T>
    bool HasDataTable(std::string_view subName = {}) const {
        return GetDataTable<T>(subName) != nullptr;
    }

    DataTableBase* GetDataTable(std::string_view rowTypeFullName,
                                std::string_view subName = {}) const;
    template <typename T>
    DataTable<T>* GetDataTable(std::string_view subName = {}) const {
        return static_cast<DataTable<T>*>(FindByType(typeid(T), subName));
    }
    std::vector<DataTableBase*> GetAllDataTables() const;
    std::size_t Count() const { return m_Tables.size(); }

    bool DestroyDataTable(std::string_view rowTypeFullName, std::string_view subName = {});
    bool DestroyDataTable(const DataTableBase* table);
    template <typename T>
    bool DestroyDataTable(std::string_view subName = {}) {
        return DestroyDataTable(GetDataTable<T>(subName));
    }

    // Reads the asset into the table asynchronously; the result arrives as an event.
    void ReadData(DataTableBase* table, const std::string& assetName, int priority,
                  std::any userData);
    // Parses table bytes already in memory, at once, with the same rules, logs and events.
    bool ParseData(DataTableBase* table, std::string_view data, bool binary,
                   const std::any& userData, std::string* error = nullptr);

    static bool IsBinaryAssetName(std::string_view assetName);

private:
    DataTableBase* Adopt(std::unique_ptr<DataTableBase> table);
    DataTableBase* FindByType(const std::type_info& type, std::string_view subName) const;
    DataTableBase* FindBySerial(std::uint64_t serial) const;
    void FireFailure(const std::string& assetName, const std::string& message, std::any userData);

    EventSystem& m_Events;
    AssetBytesReader::Read m_Reader;
    std::map<std::string, std::unique_ptr<DataTableBase>, std::less<>> m_Tables;
    std::map<const DataTableBase*, std::uint64_t> m_Serials;
    std::uint64_t m_NextSerial = 0;
    // Reads in flight hold a weak reference: a shut-down or destroyed component ignores them.
    std::shared_ptr<int> m_LifeToken;
};

}  // namespace framework
