/*
 * Runs an HTTP server on a thread of its own and lets the test thread steer and inspect it. A
 * handler records the request, then answers by the mode that SetAnswer stored or waits for
 * Release. One mutex guards everything the two sides share, and a condition variable wakes the
 * waiting handlers. The constructor returns only when the server is running, and the destructor
 * frees held requests before it joins the thread.
 */
#pragma once
// A game server on a free port of 127.0.0.1 for channel tests. POST /gm/<command>.action
// decodes the "requestMsg" form field (Base64 of gzip of the JSON envelope), keeps the
// envelope and answers as the test asks. GET /probe answers 204 and counts its hits;
// GET /hold/<n> waits until the test releases hold n, then answers 204 (odd n) or 500.

#include <httplib.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "framework/Base64.h"
#include "framework/GZip.h"

namespace game::testing {

class GameServerStub {
public:
    enum class Answer {
        Ok,           // the envelope's command and time stamp with mData {"mValue":"pong"}
        ErrorZero,    // mData {"mError":0}
        ErrorCode,    // mData {"mError":7}
        OtherStamp,   // an answer naming another time stamp
        Garbage,      // a body that is not Base64
        Unwrapped,    // a gzip+Base64 body without "responseMsg"
        Empty,        // 200 with an empty body
        ServerError,  // 500
    };

    GameServerStub() {
        m_Server.Post(R"(/gm/(\w+)\.action)", [this](const httplib::Request& req,
                                                     httplib::Response& res) {
            // Held to the end of the handler, so the recorded values belong to one request.
            // Respond relies on this too: it reads m_Envelope and m_Answer without locking.
            std::lock_guard lock(m_Mutex);
            // Counted before the body is checked, so a request answered with 400 counts as well.
            ++m_Posts;
            m_ContentType = req.get_header_value("Content-Type");
            m_Encoding = req.get_header_value("lib-encoding");
            m_RawBody = req.body;
            std::string zipped, text;
            // The decoded bytes must begin with the gzip signature 1f 8b before they are
            // decompressed. When a check fails, m_RawBody already holds the new request, while
            // m_Envelope and m_Path still show the last one that decoded.
            if (!framework::Base64::Decode(req.get_param_value("requestMsg"), zipped) ||
                zipped.rfind("\x1f\x8b", 0) != 0 || !framework::GZip::Decompress(zipped, text)) {
                res.status = 400;
                return;
            }
            // The false argument turns exceptions off: text that is not JSON gives a discarded
            // value instead of throwing.
            m_Envelope = nlohmann::ordered_json::parse(text, nullptr, false);
            m_Path = req.matches[1];
            Respond(res);
        });
        m_Server.Get("/probe", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(m_Mutex);
            ++m_ProbeHits;
            res.status = 204;
        });
        m_Server.Get(R"(/hold/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            const int n = std::stoi(req.matches[1]);
            std::unique_lock lock(m_Mutex);
            // Counted before the wait, so a test can poll HoldHits to learn that the request has
            // arrived and is being held.
            ++m_HoldHits[n];
            m_Changed.notify_all();
            // Waiting gives up the mutex, so other handlers and Release can proceed. The condition
            // is tested before sleeping, so a hold released in advance answers at once.
            m_Changed.wait(lock, [&] { return m_Released[n] || m_Stopping; });
            res.status = n % 2 == 1 ? 204 : 500;
        });
        // One request per connection, so stopping never waits on a kept-alive client.
        m_Server.set_keep_alive_max_count(1);
        // Binding happens before the thread starts, so m_Port is settled by then. It is not
        // written again, which is why Url needs no lock.
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        while (!m_Server.is_running()) std::this_thread::yield();
    }

    ~GameServerStub() {
        {
            // Set under the lock so that a handler between testing its condition and falling
            // asleep cannot miss the change. Without the flag, a hold nobody released would keep
            // its handler waiting and the join would not return.
            std::lock_guard lock(m_Mutex);
            m_Stopping = true;
        }
        m_Changed.notify_all();
        m_Server.stop();
        m_Thread.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_Port) + path;
    }
    // Stays in force for all later posts until it is changed.
    void SetAnswer(Answer answer) {
        std::lock_guard lock(m_Mutex);
        m_Answer = answer;
    }
    void Release(int hold) {
        {
            std::lock_guard lock(m_Mutex);
            // The flag is not reset, so later requests for the same hold pass straight through.
            m_Released[hold] = true;
        }
        m_Changed.notify_all();
    }
    int HoldHits(int hold) {
        std::lock_guard lock(m_Mutex);
        // Indexing creates a zero entry for a hold not seen yet, so even this read changes the map
        // and needs the lock.
        return m_HoldHits[hold];
    }
    int ProbeHits() {
        std::lock_guard lock(m_Mutex);
        return m_ProbeHits;
    }
    int Posts() {
        std::lock_guard lock(m_Mutex);
        return m_Posts;
    }
    nlohmann::ordered_json Envelope() {
        std::lock_guard lock(m_Mutex);
        // Returns a copy, which the caller can examine after the lock is gone.
        return m_Envelope;
    }
    std::string Path() {
        std::lock_guard lock(m_Mutex);
        return m_Path;
    }
    std::string Encoding() {
        std::lock_guard lock(m_Mutex);
        return m_Encoding;
    }
    std::string ContentType() {
        std::lock_guard lock(m_Mutex);
        return m_ContentType;
    }
    std::string RawBody() {
        std::lock_guard lock(m_Mutex);
        return m_RawBody;
    }

private:
    static std::string Encode(const nlohmann::json& answer) {
        return framework::Base64::Encode(framework::GZip::Compress(answer.dump()));
    }

    void Respond(httplib::Response& res) {
        const nlohmann::json command = m_Envelope.value("mCommand", "");
        const nlohmann::json stamp = m_Envelope.value("mTimestamp", "");
        // The time stamp is a parameter so that OtherStamp can pass a foreign one while the
        // command still matches the request.
        const auto answer = [&](nlohmann::json data, nlohmann::json at) {
            return Encode(
                {{"responseMsg",
                  {{"mCommand", command}, {"mTimestamp", at}, {"mData", std::move(data)}}}});
        };
        switch (m_Answer) {
            case Answer::Ok:
                res.set_content(answer({{"mValue", "pong"}}, stamp), "text/plain");
                break;
            case Answer::ErrorZero:
                res.set_content(answer({{"mError", 0}}, stamp), "text/plain");
                break;
            case Answer::ErrorCode:
                res.set_content(answer({{"mError", 7}}, stamp), "text/plain");
                break;
            case Answer::OtherStamp:
                res.set_content(answer({{"mValue", "pong"}}, "999999"), "text/plain");
                break;
            case Answer::Garbage:
                res.set_content("not base64 !", "text/plain");
                break;
            case Answer::Unwrapped:
                // The only answer with a line break after its Base64 text, so its reader has to
                // cope with that as well as with the absent wrapper.
                res.set_content(Encode({{"mValue", "bare"}}) + "\r\n", "text/plain");
                break;
            case Answer::Empty:
                res.status = 200;
                break;
            case Answer::ServerError:
                res.status = 500;
                break;
        }
    }

    httplib::Server m_Server;
    std::thread m_Thread;
    int m_Port = 0;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Stopping = false;
    Answer m_Answer = Answer::Ok;
    int m_Posts = 0;
    int m_ProbeHits = 0;
    std::map<int, int> m_HoldHits;
    std::map<int, bool> m_Released;
    nlohmann::ordered_json m_Envelope;
    std::string m_Path, m_Encoding, m_ContentType, m_RawBody;
};

}  // namespace game::testing
