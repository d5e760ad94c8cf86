/*
 * Turns one table row, text or binary, into the fields of a derived row class. Both entry points
 * read the id, wrap their source in a ColumnReader and let the virtual ParseColumns() pull the
 * values in order.
 */
#include "game/data/QKModelBase.h"

#include "framework/DataRowParseError.h"

namespace game {

bool QKModelBase::ParseDataRow(std::string_view dataRowString, const std::any& /*userData*/) {
    const framework::DataRowTextReader text(dataRowString);
    m_Id = text.Int(1);
    ColumnReader reader(text);
    ParseColumns(reader);
    // Must follow ParseColumns(), because overrides copy the parsed columns into their lookups.
    GeneratePropertyArray();
    return true;
}

bool QKModelBase::ParseDataRow(std::span<const std::uint8_t> dataRowBytes, const std::any& /*userData*/) {
    framework::DataRowBinaryReader binary(dataRowBytes);
    m_Id = binary.Read7BitEncodedInt();
    ColumnReader reader(binary);
    ParseColumns(reader);
    // A row's frame holds exactly its columns; bytes left over mean the table and the code
    // disagree about the columns.
    if (binary.Remaining() != 0) {
        throw framework::DataRowParseError(std::to_string(binary.Remaining()) +
                                           " bytes are left over after the last column.");
    }
    GeneratePropertyArray();
    return true;
}

// The constructor used sets exactly one of the two pointers, and that selects the form. Only text
// reads advance m_NextCell: QKSceneInfo takes AssetName from cell 3 and BackgroundMusicId from
// cell 4.
void QKModelBase::ColumnReader::Column(int& value) {
    value = m_Text ? m_Text->Int(m_NextCell++) : m_Binary->Read7BitEncodedInt();
}

void QKModelBase::ColumnReader::Column(float& value) {
    value = m_Text ? m_Text->Float(m_NextCell++) : m_Binary->ReadFloat();
}

void QKModelBase::ColumnReader::Column(bool& value) {
    value = m_Text ? m_Text->Bool(m_NextCell++) : m_Binary->ReadBool();
}

void QKModelBase::ColumnReader::Column(std::string& value) {
    value = m_Text ? m_Text->String(m_NextCell++) : m_Binary->ReadString();
}

void QKModelBase::ColumnReader::Column(std::vector<int>& value) {
    value = m_Text ? m_Text->IntArray(m_NextCell++) : m_Binary->ReadIntArray();
}

}  // namespace game
