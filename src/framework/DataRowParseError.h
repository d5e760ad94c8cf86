#pragma once
// Thrown by the row readers (and by row classes) when a cell or a byte range does not convert;
// the data-table store catches it and fails the table read with its message.

#include <stdexcept>
#include <string>

namespace framework {

class DataRowParseError : public std::runtime_error {
public:
    explicit DataRowParseError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace framework
