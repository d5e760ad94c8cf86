/*
 * Builds each message as file, line, column and text joined by colons, such as "a.txt:3:4: text",
 * and keeps them in the order reported.
 */
#include "contentpack/Diagnostics.h"

namespace contentpack {

void Diagnostics::Error(const std::string& file, int line, int column, const std::string& message) {
    std::string text = file;
    if (line > 0) text += ":" + std::to_string(line);
    if (column > 0) text += ":" + std::to_string(column);
    m_Messages.push_back(text + ": " + message);
}

std::string Diagnostics::Joined() const {
    std::string all;
    for (const auto& message : m_Messages) all += message + "\n";
    return all;
}

}  // namespace contentpack
