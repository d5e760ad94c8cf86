/*
 * Runs HTTP and file transfers through one curl multi handle, advanced a step by each Update. A
 * request goes from the waiting list to the running list and leaves it when curl reports it done
 * or its time is up; one with a bad header or address goes to the refused list and fails on the
 * next Update. Each of these ends raises one event, whereas removal raises none. Request has no
 * destructor that frees its curl handles, so a started request has to pass through Release before
 * it is dropped.
 */
#include "framework/WebRequestComponent.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <string>

#include "engine/Log.h"
#include "framework/WebRequestFailureEventArgs.h"
#include "framework/WebRequestSuccessEventArgs.h"

namespace framework {

namespace {

// curl's global setup has to come before its other calls, and call_once keeps it to one run
// however many components are created.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool StartsWith(const std::string& text, const char* prefix) {
    // With start position 0, rfind tries only the beginning of the text instead of searching all
    // of it.
    return text.rfind(prefix, 0) == 0;
}

bool IsAllowedUri(const std::string& uri) {
    return StartsWith(uri, "http://") || StartsWith(uri, "https://") || StartsWith(uri, "file://");
}

// Also catches a zero byte, which would cut the header short when it is passed to curl as a C
// string.
bool HasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos || text.find('\0') != std::string::npos;
}

// Addresses in logs lose their query, which may carry ids or tokens.
std::string ForLog(const std::string& uri) {
    return uri.substr(0, uri.find('?'));
}

}  // namespace

// While a transfer runs, curl holds pointers to this object, its error buffer and its body.
// Requests are therefore kept in unique_ptr: moving one between lists leaves its address
// unchanged.
struct WebRequestComponent::Request {
    int serialId = 0;
    std::uint64_t sequence = 0;
    WebRequestInfo info;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::vector<std::uint8_t> response;
    // Copied from the component at the start, so a later SetMaxResponseBytes does not affect a
    // running transfer.
    std::size_t limit = 0;
    bool tooLarge = false;
    float elapsed = 0.0f;
    float timeout = 0.0f;
    char error[CURL_ERROR_SIZE] = {};
    std::string refusal;  // why it never started

    // Called by curl for each piece of the answer. The size is tested before the piece is stored:
    // with a limit of 10 and 8 bytes held, 2 more are accepted and 3 are refused.
    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Request*>(user);
        const size_t n = size * count;
        if (self->response.size() + n > self->limit) {
            self->tooLarge = true;
            return 0;  // makes curl stop with a write error
        }
        self->response.insert(self->response.end(), data, data + n);
        return n;
    }
};

WebRequestComponent::WebRequestComponent(EventSystem& events) : m_Events(events) {
    GlobalInit();
    m_Multi = curl_multi_init();
}

WebRequestComponent::~WebRequestComponent() {
    // The easy handles have to leave the multi handle before it is cleaned up.
    RemoveAllWebRequests();
    if (m_Multi) curl_multi_cleanup(static_cast<CURLM*>(m_Multi));
}

void WebRequestComponent::Shutdown() {
    RemoveAllWebRequests();
}

// Raises no event itself, even for a refused request, so the caller has the serial id before the
// failure is reported.
int WebRequestComponent::AddWebRequest(WebRequestInfo info) {
    auto request = std::make_unique<Request>();
    request->serialId = ++m_NextSerialId;
    request->sequence = m_NextSequence++;
    // The timeout is fixed here, so a later SetTimeout does not change requests already queued. It
    // has to be read before info is moved away.
    request->timeout = info.timeout.value_or(m_Timeout);
    request->info = std::move(info);
    const auto unsafeHeader = std::find_if(
        request->info.headers.begin(), request->info.headers.end(), [](const auto& header) {
            // A colon inside the name would move the point where the name ends and the value
            // begins.
            return header.first.empty() || HasLineBreak(header.first) ||
                   HasLineBreak(header.second) || header.first.find(':') != std::string::npos;
        });
    if (unsafeHeader != request->info.headers.end()) {
        // A line break would let a value start a header (or a request) of its own.
        request->refusal = "Web request header '" + unsafeHeader->first + "' is invalid.";
        m_Refused.push_back(std::move(request));
        return m_NextSerialId;
    }
    if (!IsAllowedUri(request->info.uri)) {
        request->refusal = "Web request address '" + ForLog(request->info.uri) +
                           "' is invalid: only http, https and file addresses are allowed.";
        m_Refused.push_back(std::move(request));
        return m_NextSerialId;
    }
    m_Waiting.push_back(std::move(request));
    return m_NextSerialId;
}

bool WebRequestComponent::RemoveWebRequest(int serialId) {
    auto match = [serialId](const std::unique_ptr<Request>& r) { return r->serialId == serialId; };
    // Curl handles are created only in Start, so requests in these two lists can be erased without
    // Release.
    for (auto* list : {&m_Waiting, &m_Refused}) {
        if (std::erase_if(*list, match) > 0) return true;
    }
    const auto it = std::find_if(m_Running.begin(), m_Running.end(), match);
    if (it == m_Running.end()) return false;
    Release(**it);
    m_Running.erase(it);
    return true;
}

void WebRequestComponent::RemoveAllWebRequests() {
    for (auto& r : m_Running) Release(*r);
    m_Running.clear();
    m_Waiting.clear();
    m_Refused.clear();
}

bool WebRequestComponent::HasWebRequest(int serialId) const {
    for (const auto* list : {&m_Waiting, &m_Running, &m_Refused}) {
        for (const auto& r : *list) {
            if (r->serialId == serialId) return true;
        }
    }
    return false;
}

void WebRequestComponent::Update(const engine::FrameTime& frame) {
    if (!m_Refused.empty()) {
        // The list is taken out first, so a request refused while the loop runs waits for the next
        // Update and does not disturb the iteration.
        auto refused = std::move(m_Refused);
        m_Refused.clear();
        for (auto& r : refused) PostFailure(*r, 0, false, r->refusal);
    }
    if (m_Waiting.empty() && m_Running.empty()) return;
    StartWaiting();
    int stillRunning = 0;
    curl_multi_perform(static_cast<CURLM*>(m_Multi), &stillRunning);
    // Finished transfers are collected before the clock is advanced, so one that completes in the
    // frame its time runs out still counts as finished.
    CollectFinished();
    ExpireTimedOut(frame.unscaledDeltaTime);
}

void WebRequestComponent::StartWaiting() {
    // Lowering the agent count does not stop running requests; new ones simply wait until enough
    // have ended.
    while (!m_Waiting.empty() && static_cast<int>(m_Running.size()) < m_AgentCount) {
        // "Smallest" here means next to start. Priorities 0, 5 and 5, added in that order, start
        // as second, third, first.
        auto best =
            std::min_element(m_Waiting.begin(), m_Waiting.end(), [](const auto& a, const auto& b) {
                if (a->info.priority != b->info.priority) {
                    return a->info.priority > b->info.priority;
                }
                return a->sequence < b->sequence;
            });
        std::unique_ptr<Request> request = std::move(*best);
        m_Waiting.erase(best);
        if (Start(request)) {
            m_Running.push_back(std::move(request));
        } else {
            // A failed start takes no agent slot, so the loop goes on to the next waiting request.
            // Release frees whatever Start had already created.
            PostFailure(*request, 0, false, request->refusal);
            Release(*request);
        }
    }
}

// On failure, sets refusal and returns false, leaving the cleanup to the caller.
bool WebRequestComponent::Start(std::unique_ptr<Request>& request) {
    Request& r = *request;
    r.easy = curl_easy_init();
    if (!r.easy) {
        r.refusal = "Can not create a web request.";
        return false;
    }
    r.limit = m_MaxResponseBytes;
    CURL* e = r.easy;
    curl_easy_setopt(e, CURLOPT_URL, r.info.uri.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &r);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Request::Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &r);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r.error);
    // Keeps curl from using signals, which would affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server must not be able to redirect a request onto the local disk.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Pictavo");
    for (const auto& [name, value] : r.info.headers) {
        r.headers = curl_slist_append(r.headers, (name + ": " + value).c_str());
    }
    if (r.info.method == WebRequestInfo::Method::Post) {
        const std::string type =
            r.info.contentType.empty() ? "application/octet-stream" : r.info.contentType;
        r.headers = curl_slist_append(r.headers, ("Content-Type: " + type).c_str());
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // With an explicit size, curl does not look for a terminating zero, so the body may hold
        // binary data. POSTFIELDS does not copy it, so info.body must stay unchanged until the
        // transfer ends.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(r.info.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.info.body.data());
    }
    if (r.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, r.headers);
    if (curl_multi_add_handle(static_cast<CURLM*>(m_Multi), e) != CURLM_OK) {
        r.refusal = "Can not start the web request to '" + ForLog(r.info.uri) + "'.";
        return false;
    }
    return true;
}

void WebRequestComponent::CollectFinished() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(static_cast<CURLM*>(m_Multi), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        const auto it =
            std::find_if(m_Running.begin(), m_Running.end(),
                         [easy = msg->easy_handle](const auto& r) { return r->easy == easy; });
        if (it == m_Running.end()) continue;
        // Taken off the running list before the event is raised, so HasWebRequest no longer finds
        // the id by then. The result code is read from msg before Finish releases the handle,
        // because msg does not outlive it.
        std::unique_ptr<Request> request = std::move(*it);
        m_Running.erase(it);
        Finish(std::move(request), msg->data.result);
    }
}

void WebRequestComponent::ExpireTimedOut(float realElapse) {
    // The index advances only past requests that stay, since erasing moves the next one into the
    // same place. Time spent waiting for an agent does not count: elapsed grows only while a
    // request runs.
    for (std::size_t i = 0; i < m_Running.size();) {
        Request& r = *m_Running[i];
        r.elapsed += realElapse;
        if (r.elapsed < r.timeout) {
            ++i;
            continue;
        }
        std::unique_ptr<Request> request = std::move(m_Running[i]);
        m_Running.erase(m_Running.begin() + static_cast<std::ptrdiff_t>(i));
        PostFailure(*request, 0, true,
                    "Web request timed out after " + std::to_string(request->timeout) + " s.");
        Release(*request);
    }
}

void WebRequestComponent::Finish(std::unique_ptr<Request> request, int curlCode) {
    Request& r = *request;
    long status = 0;
    curl_easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &status);
    const auto code = static_cast<CURLcode>(curlCode);
    // The size test comes first because the refused write also makes curl report an error, which
    // would hide the real cause. Status 0 counts as success further down, since file transfers
    // have no HTTP status; 204 passes and 304 fails.
    if (r.tooLarge) {
        PostFailure(r, status, false,
                    "The answer is larger than " + std::to_string(r.limit) + " bytes.");
    } else if (code != CURLE_OK) {
        // curl does not fill the error buffer for every failure, so the general text for the code
        // stands in when it is empty.
        const std::string detail = r.error[0] ? r.error : curl_easy_strerror(code);
        PostFailure(r, status, false, detail);
    } else if (status != 0 && (status < 200 || status > 299)) {
        PostFailure(r, status, false, "HTTP status " + std::to_string(status) + ".");
    } else {
        m_Events.Fire(this, WebRequestSuccessEventArgs::Create(r.serialId, r.info.uri, status,
                                                               std::move(r.response),
                                                               std::move(r.info.userData)));
    }
    Release(r);
}

// Moves the user data into the event, so it may run only once per request. The log line drops the
// query, while the event carries the full address.
void WebRequestComponent::PostFailure(Request& r, long status, bool timedOut, std::string error) {
    engine::Log::Debug("Web request " + std::to_string(r.serialId) + " to '" + ForLog(r.info.uri) +
                       "' failed: " + error);
    m_Events.Fire(this,
                  WebRequestFailureEventArgs::Create(r.serialId, r.info.uri, status, timedOut,
                                                     std::move(error), std::move(r.info.userData)));
}

// The easy handle leaves the multi handle before its cleanup, and the header list goes last
// because curl uses it without copying. Clearing both pointers makes a second call do nothing.
void WebRequestComponent::Release(Request& r) {
    if (r.easy) {
        curl_multi_remove_handle(static_cast<CURLM*>(m_Multi), r.easy);
        curl_easy_cleanup(r.easy);
        r.easy = nullptr;
    }
    if (r.headers) {
        curl_slist_free_all(r.headers);
        r.headers = nullptr;
    }
}

}  // namespace framework
