#pragma once
// A virtual X server (Xvfb) on a free display number, for tests and benchmarks that need a
// real window without a screen. It is started with the object and stopped with it; when
// Xvfb cannot start Display() is empty, Error() says why, and the caller skips.
//
// Xvfb picks the first free display itself (-displayfd) and writes its number once it
// accepts clients. Servers started at the same moment by other tests can take a number
// between Xvfb's check and its claim, which makes it exit; it is then started again.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace xvfb {

class VirtualDisplay {
public:
    VirtualDisplay() {
        for (int attempt = 0; attempt < kAttempts && m_Display.empty(); ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200 * attempt));
            if (!Start()) break;  // Xvfb is not installed: trying again would not help
        }
    }
    ~VirtualDisplay() { Stop(m_Pid); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", or empty when Xvfb could not start.
    const std::string& Display() const { return m_Display; }
    // Why there is no display ("Xvfb is not installed", the server's last words).
    const std::string& Error() const { return m_Error; }

    // Asks a child process to end, and kills it when it has not after five seconds.
    static void Stop(pid_t pid) {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        for (int i = 0; i < 50; ++i) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }

private:
    static constexpr int kAttempts = 4;
    static constexpr int kStartTimeoutMs = 15000;

    // One start; false only when trying again cannot help.
    bool Start() {
        int fds[2];
        if (::pipe(fds) != 0) {
            m_Error = "cannot make a pipe for Xvfb";
            return false;
        }
        const std::string log = "/tmp/pictavo-xvfb-" + std::to_string(::getpid()) + ".log";
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            if (FILE* out = std::fopen(log.c_str(), "w")) ::dup2(::fileno(out), 2);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            m_Error = "cannot start Xvfb";
            return false;
        }
        const std::string number = ReadLine(fds[0]);
        ::close(fds[0]);
        if (!number.empty()) {
            m_Pid = pid;
            m_Display = ":" + number;
            std::remove(log.c_str());
            return true;
        }
        // Silent or gone: the exit status tells a missing program from a failed start.
        int status = 0;
        bool missing = false;
        for (int i = 0; i < 20; ++i) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                missing = WIFEXITED(status) && WEXITSTATUS(status) == 127;
                break;
            }
            if (i == 19) {
                Stop(pid);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        m_Error = missing ? "Xvfb is not installed" : "Xvfb did not start: " + LastLine(log);
        std::remove(log.c_str());
        return !missing;
    }

    // The display number Xvfb writes, up to its newline; empty when it exits or stays silent.
    static std::string ReadLine(int fd) {
        std::string line;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
        while (true) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return {};
            pollfd p{fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return {};
            char c = 0;
            const ssize_t n = ::read(fd, &c, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return {};
            if (c == '\n') return line;
            if (c < '0' || c > '9' || line.size() > 6) return {};
            line += c;
        }
    }

    static std::string LastLine(const std::string& path) {
        std::ifstream in(path);
        std::string line;
        std::string last = "no message";
        while (std::getline(in, line)) {
            if (!line.empty()) last = line;
        }
        return last;
    }

    pid_t m_Pid = -1;
    std::string m_Display;
    std::string m_Error;
};

}  // namespace xvfb
