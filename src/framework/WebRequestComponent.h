#pragma once
// The web-request manager: GET and POST over libcurl's multi interface, driven from
// Update on the main thread without a thread of its own and without ever blocking a frame.
// Requests wait for one of a few agents (higher priority first, then in order); each ends
// with a WebRequestSuccessEventArgs or WebRequestFailureEventArgs posted on the event
// system carrying the caller's user data. Timeouts run on the frame's real-time clock.
// Only http, https and file addresses are accepted, and redirects never lead to file.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/EventSystem.h"
#include "framework/FrameworkComponent.h"
#include "framework/WebRequestInfo.h"

namespace framework {

class WebRequestComponent final : public FrameworkComponent {
public:
    explicit WebRequestComponent(EventSystem& events);
    ~WebRequestComponent() override;
    WebRequestComponent(const WebRequestComponent&) = delete;
    WebRequestComponent& operator=(const WebRequestComponent&) = delete;

    int Priority() const override { return 50; }
    const char* Name() const override { return "WebRequest"; }
    void Update(const engine::FrameTime& frame) override;
    // Cancels every request without posting events.
    void Shutdown() override;

    // Seconds a request may run before it fails; default 30.
    float Timeout() const { return m_Timeout; }
    void SetTimeout(float seconds) { m_Timeout = seconds > 0.0f ? seconds : m_Timeout; }
    // Requests running at once; default 4, at least 1.
    int AgentCount() const { return m_AgentCount; }
    void SetAgentCount(int count) { m_AgentCount = count > 0 ? count : 1; }
    // Answers longer than this fail instead of filling memory; default 64 MiB.
    std::size_t MaxResponseBytes() const { return m_MaxResponseBytes; }
    void SetMaxResponseBytes(std::size_t bytes) { m_MaxResponseBytes = bytes; }

    // Queues a request and returns its serial id (> 0). A refused address (empty, another
    // scheme) still gets a serial id and fails with an event on the next Update.
    int AddWebRequest(WebRequestInfo info);
    int AddWebRequest(std::string uri, std::any userData = {}, int priority = 0) {
        return AddWebRequest(WebRequestInfo::Get(std::move(uri), std::move(userData), priority));
    }

    // Cancels a waiting or running request; no event is posted for it. False when unknown.
    bool RemoveWebRequest(int serialId);
    void RemoveAllWebRequests();
    bool HasWebRequest(int serialId) const;
    std::size_t WaitingCount() const { return m_Waiting.size(); }
    std::size_t RunningCount() const { return m_Running.size(); }

private:
    struct Request;

    bool Start(std::unique_ptr<Request>& request);
    void StartWaiting();
    void CollectFinished();
    void ExpireTimedOut(float realElapse);
    void Finish(std::unique_ptr<Request> request, int curlCode);
    void PostFailure(Request& request, long status, bool timedOut, std::string error);
    void Release(Request& request);

    EventSystem& m_Events;
    void* m_Multi = nullptr;  // CURLM*
    std::vector<std::unique_ptr<Request>> m_Waiting;
    std::vector<std::unique_ptr<Request>> m_Running;
    std::vector<std::unique_ptr<Request>> m_Refused;  // failed before starting
    int m_NextSerialId = 0;
    std::uint64_t m_NextSequence = 0;
    float m_Timeout = 30.0f;
    int m_AgentCount = 4;
    std::size_t m_MaxResponseBytes = 64u << 20;
};

}  // namespace framework
