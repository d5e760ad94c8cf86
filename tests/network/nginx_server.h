/*
 * Starts nginx as a child process on a loopback port and ties its life to a C++ object. The
 * constructor picks a port, writes a configuration for it and launches the child, repeating all
 * three if the child doesn't come up. Callers must check Running before using Url, since
 * construction doesn't throw when every attempt fails. AccessLog lets a test see which requests
 * really reached the server.
 */
#pragma once
// A real nginx on a free port of 127.0.0.1 serving a folder, started with a generated
// configuration under a temporary prefix and stopped when the object goes.

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace network_test {

class NginxServer {
public:
    // Serves `root` (not copied); `prefix` holds the configuration, logs and temp folders.
    NginxServer(const std::filesystem::path& root, const std::filesystem::path& prefix)
        : m_Prefix(prefix) {
        // This also creates the prefix folder itself, which must exist before WriteConfig opens
        // its file there.
        std::filesystem::create_directories(prefix / "tmp");
        for (int attempt = 0; attempt < 5 && !m_Running; ++attempt) {
            // FreePort releases the port before nginx binds it, so another process can take it in
            // between. Each attempt therefore takes a new port and rewrites the configuration to
            // match.
            m_Port = FreePort();
            WriteConfig(root);
            Start();
        }
    }
    ~NginxServer() {
        // The check matters because kill treats 0 and -1 as groups of processes, not as one child.
        // Waiting after the signal reaps the child, so nginx has exited before the caller removes
        // its folders.
        if (m_Pid > 0) {
            ::kill(m_Pid, SIGTERM);
            int status = 0;
            ::waitpid(m_Pid, &status, 0);
        }
    }
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    bool Running() const { return m_Running; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/"; }
    int Port() const { return m_Port; }
    std::string AccessLog() const {
        // The file is read afresh on each call, and a log that doesn't exist yet gives an empty
        // string.
        std::ifstream in(m_Prefix / "access.log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static bool Available() { return ::access("/usr/sbin/nginx", X_OK) == 0; }

    // A loopback port nothing listens on now: bound and closed again.
    static int FreePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed port asks the system to choose a free one, and getsockname then reads back
        // which it was.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

private:
    void WriteConfig(const std::filesystem::path& root) {
        const std::string p = m_Prefix.string();
        std::ofstream conf(m_Prefix / "nginx.conf", std::ios::trunc);
        // "daemon off" keeps nginx in the forked process, so m_Pid is the process to signal and
        // wait for. The pid file, logs and temporary folders all lie under the prefix, away from
        // the system's own nginx folders.
        conf << "daemon off;\nworker_processes 1;\npid " << p << "/nginx.pid;\n"
             << "error_log " << p << "/error.log warn;\n"
             << "events { worker_connections 64; }\n"
             << "http {\n"
             << "  access_log " << p << "/access.log;\n"
             << "  client_body_temp_path " << p << "/tmp/body;\n"
             << "  proxy_temp_path " << p << "/tmp/proxy;\n"
             << "  fastcgi_temp_path " << p << "/tmp/fastcgi;\n"
             << "  uwsgi_temp_path " << p << "/tmp/uwsgi;\n"
             << "  scgi_temp_path " << p << "/tmp/scgi;\n"
             << "  sendfile on;\n"
             << "  server {\n"
             << "    listen 127.0.0.1:" << m_Port << ";\n"
             << "    root " << root.string() << ";\n"
             << "    location / { try_files $uri =404; }\n"
             << "  }\n"
             << "}\n";
    }

    void Start() {
        // The strings are built before the fork, so the child has nothing to do but exec. If exec
        // fails, _exit ends it without running the parent's exit handlers or flushing its copied
        // buffers.
        const std::string conf = (m_Prefix / "nginx.conf").string();
        const std::string prefix = m_Prefix.string() + "/";
        const std::string errors = (m_Prefix / "error.log").string();
        m_Pid = ::fork();
        if (m_Pid == 0) {
            ::execl("/usr/sbin/nginx", "nginx", "-p", prefix.c_str(), "-c", conf.c_str(), "-e",
                    errors.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(m_Pid, &status, WNOHANG) == m_Pid) {  // it gave up (port taken)
                // The child has been reaped here, so its number may be reused. Clearing it keeps
                // the destructor from signalling an unrelated process.
                m_Pid = -1;
                return;
            }
            if (Accepts()) {
                m_Running = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // A completed connect shows that the port is listening; no request is sent.
    bool Accepts() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(m_Port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        ::close(fd);
        return ok;
    }

    std::filesystem::path m_Prefix;
    int m_Port = 0;
    pid_t m_Pid = -1;
    bool m_Running = false;
};

}  // namespace network_test
