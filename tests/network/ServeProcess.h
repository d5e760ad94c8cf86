#pragma once
// Runs tools/serve as a child process for a test: waits for the address it prints, knows
// its access log, and stops it with SIGTERM (as an interrupted player would) when done.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace game::testing {

class ServeProcess {
public:
    ServeProcess() = default;
    ~ServeProcess() { Stop(); }
    ServeProcess(const ServeProcess&) = delete;
    ServeProcess& operator=(const ServeProcess&) = delete;

    // Starts the script with these arguments; false (with a test failure) when it printed
    // no address within the timeout.
    bool Start(const std::vector<std::string>& args,
               std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        int out[2];
        if (::pipe(out) != 0) return false;
        std::vector<std::string> argv = {"bash", std::string(PICTAVO_SOURCE_DIR) + "/tools/serve"};
        argv.insert(argv.end(), args.begin(), args.end());
        // A cross build's pack tool is for the other processor: it runs through the same
        // emulator as the tests.
        if (const std::string emulator = PICTAVO_TEST_EMULATOR; !emulator.empty()) {
            argv.insert(argv.end(), {"--emulator", emulator});
        }
        m_Pid = ::fork();
        if (m_Pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            std::vector<char*> raw;
            for (auto& a : argv) raw.push_back(a.data());
            raw.push_back(nullptr);
            ::execvp("bash", raw.data());
            ::_exit(127);
        }
        ::close(out[1]);
        m_Out = out[0];
        m_Url = ReadLine(timeout);
        const std::string second = ReadLine(std::chrono::seconds(5));
        const std::string prefix = "access log: ";
        if (second.rfind(prefix, 0) == 0) m_AccessLog = second.substr(prefix.size());
        EXPECT_EQ(m_Url.rfind("http://127.0.0.1:", 0), 0u)
            << "tools/serve printed '" << m_Url << "'";
        EXPECT_FALSE(m_AccessLog.empty()) << "tools/serve printed '" << second << "'";
        return !m_AccessLog.empty() && m_Url.rfind("http://127.0.0.1:", 0) == 0;
    }

    // SIGTERM, then the exit status (-1 when it had to be killed).
    int Stop() {
        if (m_Pid <= 0) return m_Status;
        ::kill(m_Pid, SIGTERM);
        for (int i = 0; i < 200; ++i) {
            int status = 0;
            if (::waitpid(m_Pid, &status, WNOHANG) == m_Pid) {
                m_Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                m_Pid = 0;
                break;
            }
            ::usleep(25'000);
        }
        if (m_Pid > 0) {
            ::kill(m_Pid, SIGKILL);
            ::waitpid(m_Pid, nullptr, 0);
            m_Pid = 0;
            m_Status = -1;
        }
        if (m_Out >= 0) ::close(m_Out);
        m_Out = -1;
        return m_Status;
    }

    const std::string& Url() const { return m_Url; }
    int Port() const { return std::stoi(m_Url.substr(std::string("http://127.0.0.1:").size())); }
    const std::string& AccessLogPath() const { return m_AccessLog; }
    std::string AccessLog() const {
        std::ifstream in(m_AccessLog);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string ReadLine(std::chrono::milliseconds timeout) {
        std::string line;
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            pollfd fd{m_Out, POLLIN, 0};
            if (::poll(&fd, 1, 50) <= 0) continue;
            char c = 0;
            if (::read(m_Out, &c, 1) != 1) break;
            if (c == '\n') return line;
            line += c;
        }
        return line;
    }

    pid_t m_Pid = 0;
    int m_Out = -1;
    int m_Status = -1;
    std::string m_Url;
    std::string m_AccessLog;
};

}  // namespace game::testing
