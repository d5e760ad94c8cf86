#pragma once
// Row classes by full class name ("QK.Main.QKStageInfo"), so a table can be created from
// its name alone. The game registers each row class once at start-up:
//   framework::DataRowRegistry::Register<QKStageInfo>("QK.Main.QKStageInfo");

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "framework/DataTable.h"

namespace framework {

class DataRowRegistry {
public:
    DataRowRegistry() = delete;

    using TableFactory = std::function<std::unique_ptr<DataTableBase>(std::string subName)>;

    // Registering the same name again for the same class does nothing; for another class it
    // is refused with an error log.
    template <typename T>
    static bool Register(std::string_view fullName) {
        static_assert(std::is_base_of_v<DataRowBase, T>, "rows derive from DataRowBase");
        std::string name(fullName);
        return RegisterRaw(name, typeid(T), [name](std::string subName) {
            return std::unique_ptr<DataTableBase>(new DataTable<T>(name, std::move(subName)));
        });
    }

    static bool Has(std::string_view fullName);
    // A new empty table of the named row class, or nullptr when the name is unknown.
    static std::unique_ptr<DataTableBase> CreateTable(std::string_view fullName,
                                                      std::string subName);
    // The registered name of a row class, if any.
    static std::optional<std::string> NameOf(std::type_index type);
    template <typename T>
    static std::string NameOrTypeName() {
        auto name = NameOf(typeid(T));
        return name ? *name : std::string(typeid(T).name());
    }

    // Forgets every registration (tests).
    static void Clear();

private:
    static bool RegisterRaw(const std::string& fullName, std::type_index type,
                            TableFactory factory);
};

}  // namespace framework
