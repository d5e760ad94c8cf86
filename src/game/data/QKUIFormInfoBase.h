#pragma once
// The columns of a UI form row: where the form's template lives, its group and the flags
// handed to the form manager. The row id is the form number.

#include <string>

#include "game/data/QKModelBase.h"

namespace game {

class QKUIFormInfoBase : public QKModelBase {
public:
    std::string RootName;
    std::string ModuleName;
    std::string AssetName;
    std::string UIGroupName;
    bool AllowMultiInstance = false;
    bool PauseCoveredUIForm = false;

protected:
    void ParseColumns(ColumnReader& reader) override {
        reader.Columns(RootName, ModuleName, AssetName, UIGroupName, AllowMultiInstance, PauseCoveredUIForm);
    }
};

}  // namespace game
