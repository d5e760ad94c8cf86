/*
 * Each row class fills the same fields from two forms: a text line, whose cells are picked by
 * index, and a byte span, read front to back. The text form takes the id from cell 1 and leaves
 * cell 2 unread. The binary form has no index to go by, so its reads must keep the order in which
 * the values were written. Both overloads return true once the values are read, except where the
 * sound row's text form refuses on its user data.
 */
#pragma once
// Row classes for the data-table tests, read with the framework's row readers the way the
// game's row classes read theirs: text cells from 3 on, binary values in column order.

#include <string>
#include <vector>

#include "framework/DataRowBase.h"
#include "framework/DataRowBinaryReader.h"
#include "framework/DataRowTextReader.h"

namespace framework_test {

class TestSceneRow final : public framework::DataRowBase {
public:
    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view line, const std::any&) override {
        framework::DataRowTextReader cells(line);
        m_Id = cells.Int(1);
        AssetName = cells.String(3);
        BackgroundMusicId = cells.Int(4);
        return true;
    }
    bool ParseDataRow(std::span<const std::uint8_t> bytes, const std::any&) override {
        framework::DataRowBinaryReader reader(bytes);
        m_Id = reader.Read7BitEncodedInt();
        AssetName = reader.ReadString();
        BackgroundMusicId = reader.Read7BitEncodedInt();
        return true;
    }
    std::string AssetName;
    int BackgroundMusicId = 0;

private:
    int m_Id = 0;
};

class TestSoundRow final : public framework::DataRowBase {
public:
    int Id() const override { return m_Id; }
    bool ParseDataRow(std::string_view line, const std::any& userData) override {
        // User data holding false refuses the row before any field is touched. Empty user data
        // passes, and a held value that is not a bool makes any_cast throw.
        if (userData.has_value() && std::any_cast<bool>(userData) == false) return false;
        framework::DataRowTextReader cells(line);
        m_Id = cells.Int(1);
        Volume = cells.Float(3);
        Loop = cells.Bool(4);
        Groups = cells.IntArray(5);
        return true;
    }
    bool ParseDataRow(std::span<const std::uint8_t> bytes, const std::any&) override {
        framework::DataRowBinaryReader reader(bytes);
        m_Id = reader.Read7BitEncodedInt();
        Volume = reader.ReadFloat();
        Loop = reader.ReadBool();
        Groups = reader.ReadIntArray();
        return true;
    }
    float Volume = 0.0f;
    bool Loop = false;
    std::vector<int> Groups;

private:
    int m_Id = 0;
};

}  // namespace framework_test
