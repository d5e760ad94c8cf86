#pragma once
// A virtual X server (Xvfb) on a free display number, for tests and benchmarks that need a
// real window without a screen. It is started with the object and stopped with it; when
// Xvfb is not installed Display() is empty and the caller skips.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace xvfb {

class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        m_Pid = ::fork();
        if (m_Pid == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            if (FILE* null = std::fopen("/dev/null", "w")) ::dup2(::fileno(null), 2);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        ::close(fds[1]);
        // Xvfb writes the display number it took once it accepts clients.
        char buffer[32] = {};
        const ssize_t n = m_Pid > 0 ? ::read(fds[0], buffer, sizeof buffer - 1) : 0;
        ::close(fds[0]);
        if (n > 1) m_Display = ":" + std::string(buffer, static_cast<std::size_t>(n - 1));
    }
    ~VirtualDisplay() { Stop(m_Pid); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", or empty when Xvfb could not start.
    const std::string& Display() const { return m_Display; }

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
    pid_t m_Pid = -1;
    std::string m_Display;
};

}  // namespace xvfb
