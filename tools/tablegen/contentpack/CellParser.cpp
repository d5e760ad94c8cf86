/*
 * Turns a text cell into a typed value by stripping its outer quotes and handing the rest to the
 * parser for the column type. The parsers return nullopt for text they cannot read whole, and
 * Parse turns that into a message quoting the cell. Except in strings, spaces around the value are
 * ignored. ParseIntArray sends its pieces through ParseInt, so both share one range and one
 * integer syntax.
 */
#include "contentpack/CellParser.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace contentpack {

std::string_view CellParser::TrimQuotes(std::string_view cell) {
    while (!cell.empty() && cell.front() == '"') cell.remove_prefix(1);
    while (!cell.empty() && cell.back() == '"') cell.remove_suffix(1);
    return cell;
}

std::string_view CellParser::TrimSpace(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<std::int32_t> CellParser::ParseInt(std::string_view text) {
    text = TrimSpace(text);
    // from_chars accepts a leading '-' but not '+', so the plus is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // Parsed in 64 bits so that a value such as 2147483648 reaches the range test below; a number
    // too long even for 64 bits fails through ec.
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must stop exactly at the end of the text, or "12abc" would pass as 12.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::optional<float> CellParser::ParseFloat(std::string_view text) {
    text = TrimSpace(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // from_chars would also take words such as "inf" and "nan"; this filter refuses them, together
    // with exponents and inner spaces.
    for (char c : text) {
        const bool allowed = (c >= '0' && c <= '9') || c == '.' || c == '-';
        if (!allowed) return std::nullopt;
    }
    float value = 0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> CellParser::ParseBool(std::string_view text) {
    text = TrimSpace(text);
    const auto equalsNoCase = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i) {
            char c = text[i];
            // Only the cell text is lowered, so the words passed in must be lower case: "TRUE"
            // then matches "true".
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != word[i]) return false;
        }
        return true;
    };
    if (equalsNoCase("true")) return true;
    if (equalsNoCase("false")) return false;
    return std::nullopt;
}

// "1,2|3" gives 1, 2, 3. An empty piece fails in ParseInt, so empty text or a trailing separator
// rejects the whole cell.
std::optional<std::vector<std::int32_t>> CellParser::ParseIntArray(std::string_view text) {
    std::vector<std::int32_t> values;
    size_t start = 0;
    while (true) {
        const size_t end = text.find_first_of(",|", start);
        std::string_view piece =
            TrimSpace(text.substr(start, end == std::string_view::npos ? end : end - start));
        // "3.00" is accepted as 3: the reader allows a decimal point followed only by zeros.
        if (const size_t dot = piece.find('.'); dot != std::string_view::npos) {
            const std::string_view fraction = piece.substr(dot + 1);
            // "3." passes with an empty fraction, "3.5" is refused, and ".0" fails later because
            // nothing is left before the point.
            if (fraction.find_first_not_of('0') != std::string_view::npos) return std::nullopt;
            piece = piece.substr(0, dot);
        }
        const auto value = ParseInt(piece);
        if (!value) return std::nullopt;
        values.push_back(*value);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return values;
}

CellParser::Result CellParser::Parse(std::string_view cell, ColumnType type) {
    cell = TrimQuotes(cell);
    switch (type) {
        case ColumnType::String:
            // Text keeps its spaces; only the outer quotes are gone.
            return {std::string(cell), {}};
        case ColumnType::Int:
            if (auto v = ParseInt(cell)) return {*v, {}};
            return {std::nullopt, "'" + std::string(cell) + "' is not a 32-bit integer"};
        case ColumnType::Float:
            if (auto v = ParseFloat(cell)) return {*v, {}};
            return {std::nullopt, "'" + std::string(cell) +
                                      "' is not a number (use '.' as decimal point, no exponent)"};
        case ColumnType::Bool:
            if (auto v = ParseBool(cell)) return {*v, {}};
            return {std::nullopt, "'" + std::string(cell) + "' is neither True nor False"};
        case ColumnType::IntArray:
            if (auto v = ParseIntArray(cell)) return {*v, {}};
            return {std::nullopt,
                    "'" + std::string(cell) + "' is not a list of integers split by ',' or '|'"};
    }
    // Reached only by a type value outside the cases above.
    return {std::nullopt, "unknown column type"};
}

}  // namespace contentpack
