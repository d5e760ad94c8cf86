#pragma once
// One remote-configuration value delivered by the native side. The typed reads parse the
// value text once and remember the result; a value that does not parse as the asked type
// is logged and reads as 0 / false.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/data/QKModelBase.h"
#include "game/platform/QKDataType.h"

namespace game {

class FBCData : public QKModelBase {
public:
    QKDataType mDataType = QKDataType::None;
    int mSource = 0;
    std::string mKey;
    std::string mValue;

    // The entry in one element of a delivery; nothing for an element that is no object
    // or has no key.
    static std::optional<FBCData> FromObject(const nlohmann::json& object);

    int GetInt();
    std::int64_t GetLong();
    double GetDouble();
    bool GetBool();
    // The old 32-bit read of a long value: empty text gives 0.
    int GetOldLong() const;

protected:
    void ParseColumns(ColumnReader&) override {}

private:
    void Assign();
    void Malformed(const char* type) const;

    bool mIsAssign = false;
    int mInt = 0;
    std::int64_t mLong = 0;
    bool mBool = false;
    double mDouble = 0.0;
    bool mIntOk = false;
    bool mLongOk = false;
    bool mBoolOk = false;
    bool mDoubleOk = false;
};

}  // namespace game
