#pragma once
// Collects the problems found in content sources, each naming file, line and column, so an
// author sees every mistake of a run at once instead of one per build.

#include <string>
#include <vector>

namespace contentpack {

class Diagnostics {
public:
    // line and column are 1-based; 0 leaves them out of the message.
    void Error(const std::string& file, int line, int column, const std::string& message);
    void Error(const std::string& file, const std::string& message) { Error(file, 0, 0, message); }

    bool HasErrors() const { return !m_Messages.empty(); }
    const std::vector<std::string>& Messages() const { return m_Messages; }
    std::string Joined() const;

private:
    std::vector<std::string> m_Messages;
};

}  // namespace contentpack
