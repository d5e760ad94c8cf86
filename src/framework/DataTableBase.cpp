/*
 * Reads whole tables of rows and looks rows up by id or by position. ParseData sends the input to
 * the text or the binary reader, both of which build each row through the subclass's CreateRow and
 * collect it in a local list. Commit then checks the ids of that list and moves the rows into
 * m_Rows, entering each position in m_Index. Since rows are only appended or all cleared together,
 * a position held in the index stays right.
 */
#include "framework/DataTableBase.h"

#include <exception>
#include <span>
#include <unordered_set>

#include "framework/DataRowBinaryReader.h"

namespace framework {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kQuotedRowLimit = 120;

// Cuts a long row so that an error message stays readable: a row of 200 bytes shows its first 120
// followed by "...".
std::string Quote(std::string_view row) {
    if (row.size() <= kQuotedRowLimit) return "'" + std::string(row) + "'";
    return "'" + std::string(row.substr(0, kQuotedRowLimit)) + "...'";
}

// Runs one row parse; a throw or a false answer becomes the reason text.
template <typename Input>
bool ParseRow(DataRowBase& row, Input input, const std::any& userData, std::string& reason) {
    // Row classes may report bad data either by throwing or by returning false. Both end here as a
    // reason text, so a throwing row can't escape from the table read.
    try {
        if (row.ParseDataRow(input, userData)) return true;
        reason = "the row refused its data";
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
        reason = "unknown error";
    }
    return false;
}

}  // namespace

// m_Name is built from the members, not the parameters, which have been moved from by then. This
// relies on m_RowTypeName and m_SubName being declared before m_Name in the class.
DataTableBase::DataTableBase(std::string rowTypeName, std::type_index rowType, std::string subName)
    : m_RowTypeName(std::move(rowTypeName)),
      m_RowType(rowType),
      m_SubName(std::move(subName)),
      m_Name(FullName(m_RowTypeName, m_SubName)) {}

std::string DataTableBase::FullName(std::string_view rowTypeName, std::string_view subName) {
    std::string name(rowTypeName);
    // An empty sub-name adds no dot, so the main table of a row class carries the plain class
    // name.
    if (!subName.empty()) {
        name += '.';
        name += subName;
    }
    return name;
}

const DataRowBase* DataTableBase::GetDataRowBase(int id) const {
    auto it = m_Index.find(id);
    return it == m_Index.end() ? nullptr : m_Rows[it->second].get();
}

const DataRowBase* DataTableBase::GetDataRowBaseAt(std::size_t index) const {
    return index < m_Rows.size() ? m_Rows[index].get() : nullptr;
}

// The index holds positions into m_Rows, so both must be emptied together. Row pointers handed out
// earlier dangle after this call.
void DataTableBase::RemoveAllDataRows() {
    m_Rows.clear();
    m_Index.clear();
}

bool DataTableBase::ParseData(std::string_view data, bool binary, const std::any& userData,
                              std::string* error) {
    // Rows gather here first and reach the table only through Commit. Any failure drops them with
    // this local, leaving the rows of earlier reads untouched.
    Rows rows;
    std::string reason;
    const bool parsed = binary ? ParseBinary(data, userData, rows, reason)
                               : ParseText(data, userData, rows, reason);
    if (parsed && Commit(rows, reason)) return true;
    // `error` may be null, and it is written only on failure; on success the caller's string keeps
    // its old content.
    if (error != nullptr) *error = reason;
    return false;
}

bool DataTableBase::ParseText(std::string_view data, const std::any& userData, Rows& out,
                              std::string& error) const {
    if (data.starts_with(kByteOrderMark)) data.remove_prefix(kByteOrderMark.size());
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < data.size()) {
        // Counts skipped lines too, so the number in an error matches what a text editor shows.
        ++lineNumber;
        const std::size_t newline = data.find('\n', start);
        const std::size_t end = newline == std::string_view::npos ? data.size() : newline;
        std::string_view line = data.substr(start, end - start);
        // Steps over the newline. Without a final newline this lands one past the end and stops
        // the loop: for "a\nb" (3 bytes) the second line ends at 3 and start becomes 4. With a
        // final newline start equals the size, so no empty extra line is read.
        start = end + 1;
        // Files with Windows line ends leave a '\r' on each line. It goes before the empty check
        // so that a blank line of such a file is skipped as well.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        auto row = CreateRow();
        std::string reason;
        if (!ParseRow(*row, line, userData, reason)) {
            error = "Can not parse data row string " + Quote(line) + " at line " +
                    std::to_string(lineNumber) + ": " + reason;
            return false;
        }
        out.push_back(std::move(row));
    }
    return true;
}

bool DataTableBase::ParseBinary(std::string_view data, const std::any& userData, Rows& out,
                                std::string& error) const {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(data.data()),
                                              data.size());
    DataRowBinaryReader framing(bytes);
    std::size_t rowNumber = 0;
    while (framing.Remaining() > 0) {
        ++rowNumber;
        // Taken before the length is read, so error messages point at the row's length prefix
        // rather than at its data.
        const std::size_t offset = framing.Position();
        std::int32_t length = 0;
        try {
            length = framing.Read7BitEncodedInt();
        } catch (const std::exception& e) {
            error = "Can not read the length of data row " + std::to_string(rowNumber) +
                    " at byte " + std::to_string(offset) + ": " + e.what();
            return false;
        }
        // A negative length is caught before the cast, which would turn it into a huge unsigned
        // value. The upper bound keeps subspan below within the data. A length of zero passes, and
        // the row class decides whether it accepts empty input.
        if (length < 0 || static_cast<std::size_t>(length) > framing.Remaining()) {
            error = "Data row " + std::to_string(rowNumber) + " at byte " + std::to_string(offset) +
                    " has length " + std::to_string(length) + " but only " +
                    std::to_string(framing.Remaining()) + " bytes follow.";
            return false;
        }
        const auto rowBytes = bytes.subspan(framing.Position(), static_cast<std::size_t>(length));
        auto row = CreateRow();
        std::string reason;
        if (!ParseRow(*row, rowBytes, userData, reason)) {
            error = "Can not parse data row " + std::to_string(rowNumber) + " at byte " +
                    std::to_string(offset) + ": " + reason;
            return false;
        }
        out.push_back(std::move(row));
        // The framing moves by the stated length, however many bytes the row class really used.
        // With a one-byte prefix saying 5, the next row starts 6 bytes after this one.
        framing.Skip(static_cast<std::size_t>(length));
    }
    return true;
}

// Works in two passes: the first only checks, the second only moves. A clash found at the last row
// therefore still leaves the table unchanged.
bool DataTableBase::Commit(Rows& rows, std::string& error) {
    std::unordered_set<int> fresh;
    fresh.reserve(rows.size());
    for (const auto& row : rows) {
        const int id = row->Id();
        // The index catches ids from earlier reads, and `fresh` catches repeats within this batch:
        // ids 1, 2, 1 fail at the third row.
        if (m_Index.count(id) != 0 || !fresh.insert(id).second) {
            error = "Already exist '" + std::to_string(id) + "' in data table '" + m_Name + "'.";
            return false;
        }
    }
    m_Rows.reserve(m_Rows.size() + rows.size());
    for (auto& row : rows) {
        // Must come before the push_back: the current size is the slot the row is about to take,
        // and `row` is null once moved. The id is copied into the index here, so a row's Id() must
        // not change afterwards.
        m_Index.emplace(row->Id(), m_Rows.size());
        m_Rows.push_back(std::move(row));
    }
    return true;
}

}  // namespace framework
