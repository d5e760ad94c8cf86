/*
 * Runs web requests against a real HTTP server on its own thread and checks the events that come
 * back. A test adds requests, each tagged by a string in its user data, and pumps frames; web and
 * events are updated in turn, and the subscribers turn each success or failure into an Outcome.
 * The server keeps the order, bodies and headers it saw under a mutex, because its handlers run on
 * other threads than the test. Timeouts count frame time, not wall time, so a test can pass
 * seconds in a few frames.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/FrameTime.h"
#include "engine/Log.h"
#include "framework/EventSystem.h"
#include "framework/WebRequestComponent.h"
#include "framework/WebRequestFailureEventArgs.h"
#include "framework/WebRequestSuccessEventArgs.h"
#include "HangGuard.h"

using framework::WebRequestComponent;
using framework::WebRequestFailureEventArgs;
using framework::WebRequestInfo;
using framework::WebRequestSuccessEventArgs;

namespace {

// A local HTTP server on a free port of 127.0.0.1, with a slow route that answers only
// once the test lets it go.
class LocalServer {
public:
    LocalServer() {
        m_Server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello pictavo", "text/plain");
        });
        m_Server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(m_Mutex);
            // The predicate makes the wait hold through spurious wakeups, and lets a request that
            // arrives after the release pass straight through.
            m_Release.wait(lock, [this] { return m_Released; });
            res.set_content("late", "text/plain");
        });
        m_Server.Get(R"(/order/(\d+))",
                     [this](const httplib::Request& req, httplib::Response& res) {
                         std::lock_guard lock(m_Mutex);
                         m_Order.push_back(std::stoi(req.matches[1]));
                         res.set_content("ok", "text/plain");
                     });
        m_Server.Get("/redirect-file", [](const httplib::Request&, httplib::Response& res) {
            // Points from http to a local file, so a client that follows redirects without
            // checking the scheme would read the disk.
            res.set_redirect("file:///etc/hostname");
        });
        m_Server.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m_Mutex);
            m_PostBodies.push_back(req.body);
            m_PostTypes.push_back(req.get_header_value("Content-Type"));
            // Written only when the header is present, so a later post without it leaves the
            // earlier value in place.
            if (req.has_header("lib-encoding")) m_PostHeader = req.get_header_value("lib-encoding");
            res.set_content("got " + std::to_string(req.body.size()), "text/plain");
        });
        // The port is bound here, on the constructing thread, so m_Port is already known when Url
        // is called. The thread then only accepts.
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        // A stop() that comes before the accept loop runs would be lost, and the join would
        // hang: start only once the server is running.
        while (!m_Server.is_running()) std::this_thread::yield();
    }
    ~LocalServer() {
        {
            // The release must come before stop and join: a handler still waiting in the slow
            // route would keep the server from finishing, and the join would hang. The flag is set
            // under the lock so that a handler about to wait cannot miss it.
            std::lock_guard lock(m_Mutex);
            m_Released = true;
        }
        m_Release.notify_all();
        m_Server.stop();
        m_Thread.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_Port) + path;
    }
    std::vector<int> Order() {
        // Returns a copy made under the lock, so the caller can compare it while handlers go on
        // adding.
        std::lock_guard lock(m_Mutex);
        return m_Order;
    }
    std::vector<std::string> PostBodies() {
        std::lock_guard lock(m_Mutex);
        return m_PostBodies;
    }
    std::vector<std::string> PostTypes() {
        std::lock_guard lock(m_Mutex);
        return m_PostTypes;
    }
    std::string PostHeader() {
        std::lock_guard lock(m_Mutex);
        return m_PostHeader;
    }

private:
    httplib::Server m_Server;
    std::thread m_Thread;
    int m_Port = 0;
    std::mutex m_Mutex;
    std::condition_variable m_Release;
    bool m_Released = false;
    std::vector<int> m_Order;
    std::vector<std::string> m_PostBodies, m_PostTypes;
    std::string m_PostHeader;
};

// One shape for both kinds of event. The body is filled on success, the error and timedOut on
// failure, and the tag is the request's user data. The handlers fill it by position, so the order
// of these members must match theirs.
struct Outcome {
    int serialId = 0;
    bool success = false;
    long status = 0;
    bool timedOut = false;
    std::string body;
    std::string error;
    std::string tag;
};

class WebRequests : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        events.Subscribe(WebRequestSuccessEventArgs::EventId,
                         [this](const void*, const framework::GameEventArgs& e) {
                             const auto& s = static_cast<const WebRequestSuccessEventArgs&>(e);
                             // The any_cast at the end throws unless the user data is a
                             // std::string, so every request in these tests has to be given one,
                             // even where the tag is not read.
                             outcomes.push_back({s.SerialId,
                                                 true,
                                                 s.HttpStatus,
                                                 false,
                                                 std::string(s.Text()),
                                                 {},
                                                 std::any_cast<std::string>(s.UserData)});
                         });
        events.Subscribe(WebRequestFailureEventArgs::EventId,
                         [this](const void*, const framework::GameEventArgs& e) {
                             const auto& f = static_cast<const WebRequestFailureEventArgs&>(e);
                             outcomes.push_back({f.SerialId,
                                                 false,
                                                 f.HttpStatus,
                                                 f.TimedOut,
                                                 {},
                                                 f.ErrorMessage,
                                                 std::any_cast<std::string>(f.UserData)});
                         });
    }
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }

    // Steps frames with no game time passing until `count` outcomes arrived; the bound is
    // only a guard against a hang.
    void PumpUntil(std::size_t count, float frameSeconds = 0.0f) {
        engine::FrameTime frame;
        frame.unscaledDeltaTime = frameSeconds;
        const auto guard = pictavo_testing::HangDeadline(std::chrono::seconds(20));
        // The count is the total since the test began, as outcomes is not cleared between calls:
        // waiting for one and then for two collects one more.
        while (outcomes.size() < count && std::chrono::steady_clock::now() < guard) {
            // Web runs before events, so an event queued by a finished request can be delivered in
            // the same pass.
            web.Update(frame);
            events.Update(frame);
            std::this_thread::yield();
        }
        ASSERT_EQ(outcomes.size(), count);
    }

    // Members are destroyed in reverse, so web goes first, then events, and the server last. It is
    // thus still there while web winds down its requests.
    LocalServer server;
    framework::EventSystem events;
    WebRequestComponent web{events};
    std::vector<Outcome> outcomes;
};

}  // namespace

TEST_F(WebRequests, GetDeliversTheBodyAndAnErrorStatusFails) {
    const int ok = web.AddWebRequest(server.Url("/hello"), std::string("hello"));
    const int missing = web.AddWebRequest(server.Url("/nothing-here"), std::string("404"));
    EXPECT_GT(missing, ok);
    PumpUntil(2);
    // The two requests may finish in either order, so the tag picks the checks. An error status
    // counts as a failure even though the server answered, and the status is still passed on.
    for (const auto& o : outcomes) {
        if (o.tag == "hello") {
            EXPECT_TRUE(o.success);
            EXPECT_EQ(o.serialId, ok);
            EXPECT_EQ(o.status, 200);
            EXPECT_EQ(o.body, "hello pictavo");
        } else {
            EXPECT_FALSE(o.success);
            EXPECT_EQ(o.serialId, missing);
            EXPECT_EQ(o.status, 404);
            EXPECT_NE(o.error.find("404"), std::string::npos);
        }
    }
    EXPECT_FALSE(web.HasWebRequest(ok));
}

TEST_F(WebRequests, SlowServerHitsTheTimeoutOnTheFrameClock) {
    // Applies to requests that bring no timeout of their own, like the first one below.
    web.SetTimeout(2.0f);
    WebRequestInfo info = WebRequestInfo::Get(server.Url("/slow"), std::string("slow"));
    const int id = web.AddWebRequest(info);
    info.timeout = 10.0f;  // a longer own timeout outlives the first
    const int patient = web.AddWebRequest(info);
    // The clock goes 0.5, 1.0, 1.5, 2.0 and reaches the first limit there, with the second request
    // far short of its 10 seconds. The wall clock plays no part, so the test need not wait two
    // real seconds.
    PumpUntil(1, 0.5f);  // four frames of half a second
    EXPECT_EQ(outcomes[0].serialId, id);
    EXPECT_FALSE(outcomes[0].success);
    EXPECT_TRUE(outcomes[0].timedOut);
    EXPECT_TRUE(web.HasWebRequest(patient));
    EXPECT_TRUE(web.RemoveWebRequest(patient));
    EXPECT_FALSE(web.HasWebRequest(patient));
}

TEST_F(WebRequests, PostSendsRawBodiesAndFormFields) {
    WebRequestInfo raw =
        WebRequestInfo::PostBytes(server.Url("/echo"), {0x00, 0xff, 'x'}, std::string("raw"));
    raw.headers.emplace_back("lib-encoding", "libKvGameZip");
    web.AddWebRequest(std::move(raw));
    // Waiting here before the second post fixes the order, so index 0 is the raw request in the
    // outcomes and in the server's lists.
    PumpUntil(1);
    web.AddWebRequest(WebRequestInfo::PostForm(
        server.Url("/echo"), {{"requestMsg", "H4sI+/="}, {"a b", "ü"}}, std::string("form")));
    PumpUntil(2);
    ASSERT_TRUE(outcomes[0].success && outcomes[1].success);
    EXPECT_EQ(outcomes[0].body, "got 3");
    const auto bodies = server.PostBodies();
    ASSERT_EQ(bodies.size(), 2u);
    // The length is given because the body starts with a zero byte, at which a plain literal would
    // end. A body handled as a C string would arrive empty.
    EXPECT_EQ(bodies[0], std::string("\0\xffx", 3));
    // Plus, slash and equals become %2B, %2F and %3D, the space becomes %20 and not a plus, and
    // the ü is sent as its two UTF-8 bytes, C3 BC. The separators between fields stay bare.
    EXPECT_EQ(bodies[1], "requestMsg=H4sI%2B%2F%3D&a%20b=%C3%BC");
    EXPECT_EQ(server.PostTypes()[1], "application/x-www-form-urlencoded");
    EXPECT_EQ(server.PostHeader(), "libKvGameZip");
}

TEST_F(WebRequests, FileAddressesWorkAndUnsafeRequestsAreRefused) {
    const auto file = std::filesystem::temp_directory_path() / "pictavo-web-file-test.txt";
    { std::ofstream(file) << "from disk"; }
    web.AddWebRequest("file://" + file.string(), std::string("file"));
    web.AddWebRequest("file://" + file.string() + ".missing", std::string("missing"));
    web.AddWebRequest("ftp://127.0.0.1/x", std::string("ftp"));
    web.AddWebRequest(server.Url("/redirect-file"), std::string("redirect"));
    WebRequestInfo injected = WebRequestInfo::Get(server.Url("/hello"), std::string("header"));
    // The line break would end this header and start a second one of the value's choosing.
    injected.headers.emplace_back("lib-encoding", "x\r\nX-Evil: 1");
    web.AddWebRequest(std::move(injected));
    PumpUntil(5);
    std::filesystem::remove(file);
    std::map<std::string, Outcome> byTag;
    // The five results arrive in no fixed order, so they are looked up by tag.
    for (const auto& o : outcomes) byTag[o.tag] = o;
    EXPECT_TRUE(byTag["file"].success);
    EXPECT_EQ(byTag["file"].body, "from disk");
    EXPECT_FALSE(byTag["missing"].success);
    EXPECT_FALSE(byTag["ftp"].success);
    EXPECT_NE(byTag["ftp"].error.find("only http, https and file"), std::string::npos);
    EXPECT_FALSE(byTag["redirect"].success) << "a redirect must not reach the local disk";
    EXPECT_FALSE(byTag["header"].success) << "a header value must not carry a line break";
}

TEST_F(WebRequests, WaitingRequestsStartByPriorityAndCancelledOnesStaySilent) {
    // With a single agent, requests run one after another, so the order the server records is the
    // order in which they were started.
    web.SetAgentCount(1);
    const int priorities[] = {0, 5, 1, 5, 3};
    for (int i = 0; i < 5; ++i) {
        web.AddWebRequest(server.Url("/order/" + std::to_string(i)), std::to_string(i),
                          priorities[i]);
    }
    // Priority 9 is above all the others, so this request would be served first if the removal did
    // not take effect.
    const int cancelled = web.AddWebRequest(server.Url("/order/9"), std::string("9"), 9);
    EXPECT_TRUE(web.RemoveWebRequest(cancelled));
    // No Update has run yet, so even the free agent has taken nothing and all five still wait.
    EXPECT_EQ(web.WaitingCount(), 5u);
    PumpUntil(5);
    // Requests 1 and 3 share priority 5 and keep the order they were added in; then come 4 with
    // priority 3, 2 with 1 and 0 with 0.
    EXPECT_EQ(server.Order(), (std::vector<int>{1, 3, 4, 2, 0}));
    for (const auto& o : outcomes) EXPECT_NE(o.serialId, cancelled);
}

TEST_F(WebRequests, AnswersOverTheSizeLimitFail) {
    // The answer "hello pictavo" is 13 bytes long, well over this limit.
    web.SetMaxResponseBytes(4);
    web.AddWebRequest(server.Url("/hello"), std::string("big"));
    PumpUntil(1);
    EXPECT_FALSE(outcomes[0].success);
    EXPECT_NE(outcomes[0].error.find("larger than 4 bytes"), std::string::npos);
}
