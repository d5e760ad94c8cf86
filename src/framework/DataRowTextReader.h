#pragma once
// The cells of one text table line: split on tabs (empty cells kept) and trimmed of leading
// and trailing double quotes, with the typed conversions of the table format. Every
// conversion throws DataRowParseError naming the cell and the text that failed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

class DataRowTextReader {
public:
    static constexpr char kSplitSeparator = '\t';
    static constexpr char kTrimSeparator = '"';

    explicit DataRowTextReader(std::string_view line);

    std::size_t CellCount() const { return m_Cells.size(); }
    // The trimmed cell; a missing cell throws "Cell N is missing ...".
    std::string_view Cell(std::size_t index) const;

    int Int(std::size_t index) const;
    float Float(std::size_t index) const;
    bool Bool(std::size_t index) const;
    std::string String(std::size_t index) const { return std::string(Cell(index)); }
    std::vector<int> IntArray(std::size_t index) const;

    // Decimal integer, optional sign, white space around it allowed.
    static int ParseInt(std::string_view text);
    // Optional sign, digits with optional ',' group separators, optional '.' fraction; no
    // exponent, no "NaN"/"Infinity"; '.' is the decimal point whatever the locale.
    static float ParseFloat(std::string_view text);
    // "True" or "False", any case, white space around it allowed.
    static bool ParseBool(std::string_view text);
    // Pieces split on ',' and '|', each an integer that may carry a fraction of zeros
    // ("3.00"); an empty piece fails.
    static std::vector<int> ParseIntArray(std::string_view text);

private:
    std::vector<std::string_view> m_Cells;
};

}  // namespace framework
