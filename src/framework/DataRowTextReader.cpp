/*
 * Splits a table line into cells and converts them to typed values. The indexed accessors fetch a
 * cell, pass it to the matching static parser and add the cell number to any error. The parsers
 * also work alone on any text, and the binary reader uses one of them for its lists. Conversions
 * do not depend on the locale, and each either consumes the whole text or throws.
 */
#include "framework/DataRowTextReader.h"

#include <charconv>
#include <cmath>
#include <string>

#include "framework/DataRowParseError.h"

namespace framework {

namespace {

// A fixed ASCII set, unlike isspace, which follows the C locale.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view TrimSpace(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Strips every quote at both ends, not just one pair, and leaves inner quotes alone: ""a"b""
// becomes a"b.
std::string_view TrimQuotes(std::string_view text) {
    while (!text.empty() && text.front() == DataRowTextReader::kTrimSeparator)
        text.remove_prefix(1);
    while (!text.empty() && text.back() == DataRowTextReader::kTrimSeparator) text.remove_suffix(1);
    return text;
}

// Being noreturn lets value-returning parsers end with this call.
[[noreturn]] void Fail(std::string_view what, std::string_view text) {
    throw DataRowParseError("'" + std::string(text) + "' is not " + std::string(what) + ".");
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Parses sign and digits only (no white space); used by the int and int-array forms.
bool ParseIntCore(std::string_view text, int& value) {
    if (text.empty()) return false;
    std::string_view digits = text;
    bool negative = false;
    if (digits.front() == '+' || digits.front() == '-') {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // A lone sign is not a number.
    if (digits.empty()) return false;
    for (char c : digits) {
        if (!IsDigit(c)) return false;
    }
    long long magnitude = 0;
    for (char c : digits) {
        magnitude = magnitude * 10 + (c - '0');
        // Stopping at the first value above 2^31 keeps the long long from overflowing however many
        // digits follow. The limit is one above the largest int so that -2147483648 still passes.
        if (magnitude > 2147483648LL) return false;
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    // Only positive 2147483648 is refused here; its negative is a valid int.
    if (signedValue > 2147483647LL) return false;
    value = static_cast<int>(signedValue);
    return true;
}

}  // namespace

// The cells are views into the given line, so its characters must outlive this reader. Two tabs in
// a row keep the empty cell between them, and an empty line still gives one empty cell.
DataRowTextReader::DataRowTextReader(std::string_view line) {
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find(kSplitSeparator, start);
        const std::size_t end = tab == std::string_view::npos ? line.size() : tab;
        m_Cells.push_back(TrimQuotes(line.substr(start, end - start)));
        // Tested after the push, so the text behind the last tab becomes a cell even when it is
        // empty.
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
}

std::string_view DataRowTextReader::Cell(std::size_t index) const {
    if (index >= m_Cells.size()) {
        throw DataRowParseError("Cell " + std::to_string(index) + " is missing (the row has " +
                                std::to_string(m_Cells.size()) + " cells).");
    }
    return m_Cells[index];
}

int DataRowTextReader::Int(std::size_t index) const {
    try {
        return ParseInt(Cell(index));
    } catch (const DataRowParseError& e) {
        // Rethrown with the index in front, because the static parser knows only the text.
        throw DataRowParseError("Cell " + std::to_string(index) + ": " + e.what());
    }
}

float DataRowTextReader::Float(std::size_t index) const {
    try {
        return ParseFloat(Cell(index));
    } catch (const DataRowParseError& e) {
        throw DataRowParseError("Cell " + std::to_string(index) + ": " + e.what());
    }
}

bool DataRowTextReader::Bool(std::size_t index) const {
    try {
        return ParseBool(Cell(index));
    } catch (const DataRowParseError& e) {
        throw DataRowParseError("Cell " + std::to_string(index) + ": " + e.what());
    }
}

std::vector<int> DataRowTextReader::IntArray(std::size_t index) const {
    try {
        return ParseIntArray(Cell(index));
    } catch (const DataRowParseError& e) {
        throw DataRowParseError("Cell " + std::to_string(index) + ": " + e.what());
    }
}

int DataRowTextReader::ParseInt(std::string_view text) {
    int value = 0;
    // The message quotes the text as given, before trimming, so stray white space is visible.
    if (!ParseIntCore(TrimSpace(text), value)) Fail("an int", text);
    return value;
}

// Rewrites the text into a plain form that from_chars accepts, checking each character on the way.
// "+1,234.5" becomes "1234.5".
float DataRowTextReader::ParseFloat(std::string_view text) {
    std::string_view body = TrimSpace(text);
    std::string plain;
    plain.reserve(body.size());
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        // Only the minus is copied, since from_chars does not accept a leading plus.
        if (body.front() == '-') plain.push_back('-');
        body.remove_prefix(1);
    }
    bool sawDigit = false;
    bool sawPoint = false;
    for (char c : body) {
        if (IsDigit(c)) {
            sawDigit = true;
            plain.push_back(c);
        } else if (c == ',' && !sawPoint) {
            continue;  // group separator of the integer part
        } else if (c == '.' && !sawPoint) {
            sawPoint = true;
            plain.push_back(c);
        } else {
            Fail("a float", text);
        }
    }
    // Refuses text such as "-", "." or "," that has no digit at all.
    if (!sawDigit) Fail("a float", text);
    float value = 0.0f;
    const auto [ptr, ec] =
        std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::fixed);
    // Also catches a number too large for a float, which from_chars reports as out of range.
    if (ec != std::errc() || ptr != plain.data() + plain.size() || !std::isfinite(value)) {
        Fail("a float", text);
    }
    return value;
}

bool DataRowTextReader::ParseBool(std::string_view text) {
    const std::string_view body = TrimSpace(text);
    // Lowers only ASCII letters of the cell, so the word passed in must already be lower case.
    auto equalsNoCase = [body](std::string_view word) {
        if (body.size() != word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            char c = body[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != word[i]) return false;
        }
        return true;
    };
    if (equalsNoCase("true")) return true;
    if (equalsNoCase("false")) return false;
    // Numbers fail too: "1" and "0" are not bools here.
    Fail("a bool", text);
}

// "1,2|3.00" gives 1, 2, 3. One bad piece fails the whole list, and the error quotes the full
// text.
std::vector<int> DataRowTextReader::ParseIntArray(std::string_view text) {
    std::vector<int> values;
    std::size_t start = 0;
    while (true) {
        const std::size_t sep = text.find_first_of(",|", start);
        const std::size_t end = sep == std::string_view::npos ? text.size() : sep;
        std::string_view piece = TrimSpace(text.substr(start, end - start));
        // A fraction of zeros only ("3.00") still names a whole number.
        const std::size_t point = piece.find('.');
        if (point != std::string_view::npos) {
            const std::string_view fraction = piece.substr(point + 1);
            // An empty fraction passes as well, so "3." is read as 3, while "3.5" fails.
            if (fraction.find_first_not_of('0') != std::string_view::npos) {
                Fail("an int array", text);
            }
            piece = piece.substr(0, point);
        }
        int value = 0;
        // Fails for an empty piece, so "1,,2", a trailing separator and wholly empty text all
        // throw.
        if (!ParseIntCore(piece, value)) Fail("an int array", text);
        values.push_back(value);
        // No separator was found, so this was the last piece.
        if (sep == std::string_view::npos) break;
        start = sep + 1;
    }
    return values;
}

}  // namespace framework
