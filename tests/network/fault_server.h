/*
 * Runs an HTTP server on its own thread and answers for files held in memory, either correctly or
 * with one chosen fault. A test stores bytes with Put, picks a fault for the server or for one
 * name, points its client at Prefix, and afterwards reads Hits and Ranges to see what was asked. A
 * /res/ request is counted, given its fault and then answered by one branch of Serve. Handlers run
 * on the library's threads, so the shared tables are locked, and slow answers wait in a way that
 * destruction can interrupt.
 */
#pragma once
// A content server on 127.0.0.1 (cpp-httplib) that serves resource files under /res/ and
// can be told to misbehave in the ways real networks and servers do.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace network_test {

// Serve turns each value into one kind of answer. None, BadRange and IgnoreRange look at the Range
// header when building it, while the others answer the same way with or without one. NotFound is
// also used for names that were not stored.
enum class Fault {
    None,
    NotFound,
    ServerError,
    Truncate,      // a chunked answer that ends cleanly after half the bytes
    FlipBytes,     // the right length, one byte changed
    ShortLength,   // declares and sends one byte less
    Stall,         // headers, then nothing
    Drip,          // a few bytes at a time with pauses
    Reset,         // declares the full length, the connection drops after half
    RedirectFile,  // a redirect onto the local disk
    RedirectHost,  // a redirect to another host
    RedirectSame,  // a redirect on the same server (allowed)
    HugeLength,    // declares a terabyte
    BadRange,      // answers a range request with the wrong range
    IgnoreRange,   // answers a range request with the whole file
};

class FaultServer {
public:
    FaultServer() {
        auto serve = [this](const httplib::Request& req, httplib::Response& res) {
            Serve(req.matches[1], req, res);
        };
        m_Server.Get(R"(/res/(.*))", serve);
        // This route serves stored bytes without faults, counting or range recording. It is the
        // landing place of the redirects, so a client that follows one gets the real file.
        m_Server.Get(R"(/good/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            std::string bytes;
            if (!Find(req.matches[1], bytes)) {
                res.status = 404;
                return;
            }
            res.set_content(bytes, "application/octet-stream");
        });
        // Binding happens before the thread starts, so the port is known when the constructor
        // returns. The wait for is_running also matters to the destructor, which needs a listening
        // server to stop before it can join the thread.
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        while (!m_Server.is_running()) std::this_thread::yield();
    }
    ~FaultServer() {
        // The flag is set before the wake-up, so that handlers sleeping in Wait see it and give
        // up. Without this a stalled answer would keep its library thread busy and the join would
        // not finish. Waits are bounded by their pause, so one that misses the notice still ends.
        m_Stop = true;
        m_Wake.notify_all();
        m_Server.stop();
        m_Thread.join();
    }
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    // The prefix has no trailing slash, so the client has to add the separator before the file
    // name.
    std::string Prefix() const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/res"; }
    int Port() const { return m_Port; }

    void Put(const std::string& name, std::string bytes) {
        std::lock_guard lock(m_Mutex);
        m_Files[name] = std::move(bytes);
    }
    void SetFault(Fault fault) {
        std::lock_guard lock(m_Mutex);
        m_Fault = fault;
    }
    // A fault for one file only, over the server-wide one.
    void SetFault(const std::string& name, Fault fault) {
        std::lock_guard lock(m_Mutex);
        m_FileFaults[name] = fault;
    }
    // May be called while a drip is running: the provider reads both values again for each piece.
    void SetDrip(std::size_t chunk, std::chrono::milliseconds pause) {
        m_DripChunk = chunk;
        m_DripPause = pause;
    }
    int Hits(const std::string& name) {
        std::lock_guard lock(m_Mutex);
        // The subscript adds a zero entry for a name that was not requested yet, so such a name
        // reads as 0; this is also why the method is not const. Requests that end in a fault are
        // counted too.
        return m_Hits[name];
    }
    // The Range headers asked for a file, in order.
    std::vector<std::string> Ranges(const std::string& name) {
        std::lock_guard lock(m_Mutex);
        return m_Ranges[name];
    }

private:
    bool Find(const std::string& name, std::string& bytes) {
        std::lock_guard lock(m_Mutex);
        const auto it = m_Files.find(name);
        if (it == m_Files.end()) return false;
        // The bytes are copied out under the lock, so a slow answer can go on sending them while
        // Put replaces the entry.
        bytes = it->second;
        return true;
    }

    // Sleeps up to `pause`; false once the server stops.
    bool Wait(std::chrono::milliseconds pause) {
        std::unique_lock lock(m_WaitMutex);
        // wait_for returns the value of the predicate, which is true once the server is stopping.
        // The negation makes a pause that simply ran out return true, meaning carry on.
        return !m_Wake.wait_for(lock, pause, [this] { return m_Stop.load(); });
    }

    void Serve(const std::string& name, const httplib::Request& req, httplib::Response& res) {
        // This server answers ranges itself (also wrongly, on purpose): the library must not
        // cut the answer again, and it only does so for the ranges it parsed.
        const_cast<httplib::Request&>(req).ranges.clear();
        Fault fault;
        std::string bytes;
        {
            std::lock_guard lock(m_Mutex);
            ++m_Hits[name];
            if (req.has_header("Range")) m_Ranges[name].push_back(req.get_header_value("Range"));
            const auto override = m_FileFaults.find(name);
            // A per-file entry wins even when it is Fault::None, so one file can be served
            // correctly while the rest of the server misbehaves.
            fault = override != m_FileFaults.end() ? override->second : m_Fault;
        }
        if (!Find(name, bytes)) fault = Fault::NotFound;
        const std::size_t size = bytes.size();
        switch (fault) {
            case Fault::None:
            case Fault::BadRange:
            case Fault::IgnoreRange:
                ServeRange(bytes, req, res, fault);
                return;
            case Fault::NotFound:
                res.status = 404;
                res.set_content("not here", "text/plain");
                return;
            case Fault::ServerError:
                res.status = 500;
                res.set_content("broken", "text/plain");
                return;
            case Fault::Truncate:
                // A chunked answer declares no total length, so half a file looks complete to
                // HTTP: for 1000 bytes the client gets 500 and a normal end. The client can notice
                // by comparing size or hash with what it expects.
                res.set_chunked_content_provider(
                    "application/octet-stream",
                    [half = bytes.substr(0, size / 2)](std::size_t, httplib::DataSink& sink) {
                        sink.write(half.data(), half.size());
                        sink.done();
                        return true;
                    });
                return;
            case Fault::FlipBytes:
                // XOR with a non-zero value always changes the byte, so the hash differs while the
                // length stays right.
                bytes[size / 2] = static_cast<char>(bytes[size / 2] ^ 0x5a);
                res.set_content(bytes, "application/octet-stream");
                return;
            case Fault::ShortLength:
                // The declared length is taken from the shortened body, so the answer is
                // consistent in itself and differs just from the size the client expected.
                res.set_content(bytes.substr(0, size - 1), "application/octet-stream");
                return;
            case Fault::Stall:
                res.set_content_provider(size, "application/octet-stream",
                                         [this](std::size_t, std::size_t, httplib::DataSink&) {
                                             // Holds the connection open without sending a byte,
                                             // in 50 ms waits, until the server stops. Returning
                                             // false then abandons the answer.
                                             while (Wait(std::chrono::milliseconds(50))) {
                                             }
                                             return false;
                                         });
                return;
            case Fault::Drip:
                res.set_content_provider(
                    size, "application/octet-stream",
                    [this, bytes](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                        if (!Wait(m_DripPause)) return false;
                        // The library calls the provider again with the new offset and the length
                        // still owed, and the minimum keeps the last piece inside the file. With
                        // the defaults of 64 bytes and 10 ms, 2000 bytes take 32 pieces and about
                        // a third of a second.
                        const std::size_t n = std::min(length, m_DripChunk.load());
                        sink.write(bytes.data() + offset, n);
                        return true;
                    });
                return;
            case Fault::Reset:
                res.set_content_provider(
                    size, "application/octet-stream",
                    [half = bytes.substr(0, size / 2)](std::size_t offset, std::size_t,
                                                       httplib::DataSink& sink) {
                        // The first call has offset 0 and sends half. The next call starts at that
                        // half and returns false, which closes the connection with the other half
                        // of the declared length unsent.
                        if (offset > 0) return false;  // drops the connection
                        sink.write(half.data(), half.size());
                        return true;
                    });
                return;
            case Fault::RedirectFile:
                res.set_redirect("file:///etc/hostname");
                return;
            case Fault::RedirectHost:
                // The host is written as localhost where the prefix says 127.0.0.1. Both reach
                // this server, so a client that follows the redirect would succeed, and a test can
                // tell that from a refusal.
                res.set_redirect("http://localhost:" + std::to_string(m_Port) + "/good/" + name);
                return;
            case Fault::RedirectSame:
                // The target has no host, so the client stays on the address and port it already
                // used.
                res.set_redirect("/good/" + name);
                return;
            case Fault::HugeLength:
                // 1 << 40 is 1,099,511,627,776 bytes. A client that doesn't reject the length gets
                // 64 KB blocks about a millisecond apart until it hangs up or the server stops.
                res.set_content_provider(std::size_t{1} << 40, "application/octet-stream",
                                         [this](std::size_t, std::size_t, httplib::DataSink& sink) {
                                             static const std::string block(64 * 1024, 'x');
                                             if (!Wait(std::chrono::milliseconds(1))) return false;
                                             sink.write(block.data(), block.size());
                                             return true;
                                         });
                return;
        }
    }

    // The whole file, or the part a "bytes=N-" range asks for.
    static void ServeRange(const std::string& bytes, const httplib::Request& req,
                           httplib::Response& res, Fault fault) {
        unsigned long long from = 0;
        const std::string range = req.get_header_value("Range");
        // No header, an unreadable one or a start at or past the end gives the whole file. For
        // 2000 bytes, "bytes=500-" gives a 206 with 1500 bytes and "bytes=2000-" gives all 2000.
        // An end position in the header is ignored.
        if (range.empty() || std::sscanf(range.c_str(), "bytes=%llu-", &from) != 1 ||
            fault == Fault::IgnoreRange || from >= bytes.size()) {
            res.set_content_provider(
                bytes.size(), "application/octet-stream",
                [bytes](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    sink.write(bytes.data() + offset, length);
                    return true;
                });
            return;
        }
        // For BadRange the header claims a start of 0 while the body still begins at the requested
        // byte. Asked for "bytes=500-" of 2000, it says 0-1999/2000 and sends 1500 bytes.
        const std::size_t first = fault == Fault::BadRange ? 0 : from;
        res.status = 206;
        res.set_header("Content-Range", "bytes " + std::to_string(first) + "-" +
                                            std::to_string(bytes.size() - 1) + "/" +
                                            std::to_string(bytes.size()));
        const std::string part = bytes.substr(from);
        res.set_content_provider(
            part.size(), "application/octet-stream",
            [part](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                sink.write(part.data() + offset, length);
                return true;
            });
    }

    httplib::Server m_Server;
    int m_Port = 0;
    std::thread m_Thread;
    // Guards the four maps and m_Fault, which the test thread and the handler threads share. The
    // drip settings and the stop flag are atomics instead, as providers read them while an answer
    // is being sent.
    std::mutex m_Mutex;
    std::map<std::string, std::string> m_Files;
    std::map<std::string, Fault> m_FileFaults;
    std::map<std::string, int> m_Hits;
    std::map<std::string, std::vector<std::string>> m_Ranges;
    Fault m_Fault = Fault::None;
    std::atomic<std::size_t> m_DripChunk{64};
    std::atomic<std::chrono::milliseconds> m_DripPause{std::chrono::milliseconds(10)};
    std::atomic<bool> m_Stop{false};
    // Separate from m_Mutex, so a handler that is waiting doesn't hold up Put, Hits or other
    // requests.
    std::mutex m_WaitMutex;
    std::condition_variable m_Wake;
};

}  // namespace network_test
