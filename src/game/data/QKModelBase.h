#pragma once
// Base of every data-table row and of the JSON records exchanged with servers and the
// native side. A row class lists its columns once, in file order, in ParseColumns(); the
// same list reads the text form (cells from 3 on: cell 0 is the comment marker, 1 the id,
// 2 a free remark) and the binary form (the id, then every column in order).

#include <any>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/DataRowBase.h"
#include "framework/DataRowBinaryReader.h"
#include "framework/DataRowTextReader.h"

namespace game {

class QKModelBase : public framework::DataRowBase {
public:
    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view dataRowString, const std::any& userData) override;
    bool ParseDataRow(std::span<const std::uint8_t> dataRowBytes, const std::any& userData) override;

    // Result code of a record received from a server or the native side; 0 is success.
    int ErrorCode = 0;
    int m_Id = 0;

protected:
    // Reads the columns of one row from whichever form is being parsed. Row classes call
    // Column() for each column, in file order.
    class ColumnReader {
    public:
        explicit ColumnReader(const framework::DataRowTextReader& text) : m_Text(&text) {}
        explicit ColumnReader(framework::DataRowBinaryReader& binary) : m_Binary(&binary) {}

        void Column(int& value);
        void Column(float& value);
        void Column(bool& value);
        void Column(std::string& value);
        void Column(std::vector<int>& value);

        template <typename... Values>
        void Columns(Values&... columns) {
            (Column(columns), ...);
        }

    private:
        const framework::DataRowTextReader* m_Text = nullptr;
        framework::DataRowBinaryReader* m_Binary = nullptr;
        std::size_t m_NextCell = 3;
    };

    virtual void ParseColumns(ColumnReader& reader) = 0;
    // Builds derived lookups after both parse operations.
    virtual void GeneratePropertyArray() {}
};

}  // namespace game
