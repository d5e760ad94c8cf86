/*
 * Turns requests for resource groups and the version list into worker tasks, and the worker's
 * results into events and callbacks. Update takes starts, progress and results in that order,
 * moves files through their states and resubmits those whose retry wait is over. File events
 * gather in an outbox and go out once the jobs are no longer being walked, followed by the group
 * completions that are due. Files and lists draw task ids from one counter, and these ids tie a
 * result to its job.
 */
#include "framework/ResourceDownloader.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "framework/AtomicFile.h"
#include "framework/DownloadUri.h"
#include "framework/FileHash.h"
#include "framework/GZip.h"
#include "framework/ReferencePool.h"
#include "framework/ResourceComponent.h"
#include "framework/ResourcePath.h"
#include "framework/ResourceUpdateChangedEventArgs.h"
#include "framework/ResourceUpdateFailureEventArgs.h"
#include "framework/ResourceUpdateStartEventArgs.h"
#include "framework/ResourceUpdateSuccessEventArgs.h"

namespace framework {

namespace {

// A version list is a few hundred kilobytes; a record claiming more is not believed.
constexpr std::int64_t kMaxVersionListBytes = 64ll << 20;

std::uint32_t Crc(std::string_view bytes) {
    return FileHash::Crc32(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// Checks the downloaded list (unzipping it first when it came as .gz), parses it and saves
// it into the cache; runs on the download thread.
std::string FinishVersionList(std::string& bytes, bool zipped, const VersionListInfo& info,
                              const std::filesystem::path& cacheFile,
                              std::optional<VersionList>& parsed) {
    std::string plain;
    if (zipped) {
        std::string error;
        if (!GZip::Decompress(bytes, plain, &error, kMaxVersionListBytes)) {
            return "the version list does not unzip: " + error;
        }
        // The task carried the length and CRC of the .gz, so the unpacked text is compared here
        // with the record's other pair, length and hashCode.
        if (static_cast<std::int64_t>(plain.size()) != info.length || Crc(plain) != info.hashCode) {
            return "the unzipped version list has length " + std::to_string(plain.size()) +
                   " and CRC-32 " + FileHash::ToHex(Crc(plain)) + ", the version record says " +
                   std::to_string(info.length) + " and " + FileHash::ToHex(info.hashCode);
        }
    } else {
        plain = std::move(bytes);
    }
    std::string error;
    auto list = VersionList::Parse(plain, VersionList::kFileName, error);
    if (!list) return error;
    // The parsed list is written out again, not the received bytes. parsed is filled only after
    // the write succeeds, so a failed write leaves it empty and the new list does not come into
    // use.
    if (!AtomicFile::Write(cacheFile, list->ToJson(), error)) return error;
    parsed = std::move(list);
    return {};
}

}  // namespace

ResourceDownloader::ResourceDownloader(ResourceComponent& resources, EventSystem& events,
                                       DownloadLimits limits)
    : m_Resources(resources), m_Events(events), m_Worker(limits) {
    m_Started.reserve(16);
    m_Results.reserve(16);
    m_Progress.reserve(16);
    m_Outbox.reserve(16);
    m_Delivering.reserve(16);
}

ResourceDownloader::~ResourceDownloader() = default;

// Negative waits become 0 and longest is raised to at least first: (5, 2) gives 5 for both.
void ResourceDownloader::SetRetryDelay(float first, float longest) {
    m_FirstDelay = std::max(0.0f, first);
    m_LongestDelay = std::max(m_FirstDelay, longest);
}

// With the default 0.5 and 30 seconds, retries 0, 1 and 2 wait 0.5, 1 and 2 seconds; retry 6 would
// wait 32 and is held to 30. The exponent stops at 20, which keeps the power finite for large
// retry counts.
float ResourceDownloader::RetryDelay(int retry) const {
    const float delay = m_FirstDelay * std::pow(2.0f, static_cast<float>(std::min(retry, 20)));
    return std::min(delay, m_LongestDelay);
}

std::size_t ResourceDownloader::ActiveFileCount() const {
    std::size_t count = 0;
    for (const auto& g : m_Groups) {
        for (const auto& f : g.files) count += f.state != FileState::Done ? 1 : 0;
    }
    return count;
}

// False from the moment FinishGroup erases the group, which is before its completion callbacks
// run. A refused or already complete group never enters m_Groups.
bool ResourceDownloader::IsUpdating(const std::string& groupName) const {
    return std::any_of(m_Groups.begin(), m_Groups.end(),
                       [&](const GroupJob& g) { return g.name == groupName; });
}

void ResourceDownloader::UpdateResourceGroup(const std::string& groupName,
                                             UpdateResourceGroupCallbacks callbacks) {
    // A second request for a running group only adds its callbacks and shares the downloads
    // already under way.
    for (auto& g : m_Groups) {
        if (g.name == groupName) {
            g.callbacks.push_back(std::move(callbacks));
            return;
        }
    }
    // The group is built in a local and joins m_Groups only when its whole file list is accepted,
    // so one refused name or address means that none of its files is started.
    GroupJob group;
    group.name = groupName;
    group.callbacks.push_back(std::move(callbacks));
    const auto& list = m_Resources.GetVersionList();
    auto refuse = [&](const std::string& why) {
        engine::Log::Warning("Can not update resource group '" + groupName + "': " + why + ".");
        Owe(std::move(group.callbacks), groupName, false);
    };
    if (!list || !list->HasGroup(groupName)) {
        refuse("the version list has no such group");
        return;
    }
    for (const VersionList::File* file : list->GroupFiles(groupName)) {
        // Ready files get no job and raise no events: a group of five with two ready starts with
        // remaining at 3.
        if (m_Resources.IsFileReady(*file)) continue;
        // The list was checked when it was read; a list set by other means is checked here,
        // so that no name can lead a download outside the cache folder.
        if (const auto why = ResourcePath::Validate(file->name)) {
            refuse("the file name '" + file->name + "' is refused: " + *why);
            return;
        }
        FileJob job;
        job.name = file->name;
        job.group = groupName;
        job.uri = DownloadUri::ForFile(m_Resources.UpdatePrefixUri(), file->name);
        job.length = file->length;
        job.hash = file->hash;
        if (job.uri.empty()) {
            refuse("the update address '" + m_Resources.UpdatePrefixUri() +
                   "' is not an http, https or file address");
            return;
        }
        group.files.push_back(std::move(job));
    }
    if (group.files.empty()) {
        Owe(std::move(group.callbacks), groupName, true);
        return;
    }
    // Counts the files not yet Done; OnResult lowers it and finishes the group at 0, so it must
    // match files at the start.
    group.remaining = static_cast<int>(group.files.size());
    engine::Log::Info("Resource: updating group '" + groupName + "' (" +
                      std::to_string(group.remaining) + " files).");
    m_Groups.push_back(std::move(group));
    StartFiles();
}

void ResourceDownloader::UpdateVersionList(const VersionListInfo& info,
                                           UpdateVersionListCallbacks callbacks) {
    const bool zipped = info.zipLength > 0;
    const std::string base = DownloadUri::NormalizePrefix(m_Resources.UpdatePrefixUri());
    ListJob job;
    job.uri = base.empty()
                  ? m_Resources.UpdatePrefixUri()
                  : base + "/" + std::string(VersionList::kFileName) + (zipped ? ".gz" : "");
    job.callbacks = std::move(callbacks);
    // The finish step fills this slot on the download thread; shared ownership keeps it alive even
    // if Shutdown drops the job first.
    job.parsed = std::make_shared<std::optional<VersionList>>();
    std::string refusal;
    // This is the size that travels, the .gz size when zipped. The unpacked length is checked as
    // well: a record with zipLength 1000 and length 0 is refused.
    const std::int64_t length = zipped ? info.zipLength : info.length;
    if (base.empty()) {
        refusal = "the update address is not an http, https or file address";
    } else if (length <= 0 || length > kMaxVersionListBytes || info.length <= 0 ||
               info.length > kMaxVersionListBytes) {
        refusal = "the version record gives no usable version list length";
    }
    if (!refusal.empty()) {
        engine::Log::Warning("Can not update the version list from '" + job.uri + "': " + refusal +
                             ".");
        job.taskId = 0;
        // The reference points into m_Completions and holds only until another completion is
        // added.
        Completion& owed = Owe({}, {}, false);
        owed.list = std::move(job.callbacks);
        owed.listUri = job.uri;
        owed.listError = refusal;
        return;
    }
    DownloadTask task;
    task.id = job.taskId = ++m_NextTaskId;
    task.name = std::string(VersionList::kFileName);
    task.uri = job.uri;
    task.length = length;
    task.hash = zipped ? info.zipHashCode : info.hashCode;
    // info is captured by copy because the task outlives this call.
    task.finish = [zipped, info, cacheFile = m_Resources.ReadWritePath() / VersionList::kFileName,
                   parsed = job.parsed](std::string& bytes) {
        return FinishVersionList(bytes, zipped, info, cacheFile, *parsed);
    };
    m_Lists.push_back(std::move(job));
    m_Worker.Submit(std::move(task));
}

void ResourceDownloader::Update(const engine::FrameTime& frame) {
    ++m_Updates;
    if (m_Groups.empty() && m_Lists.empty() && m_Completions.empty()) return;
    // Runs what was owed between frames, before any result of this Update is taken.
    RunCompletions();
    m_Deciding = true;
    m_Worker.Take(m_Started, m_Results, m_Progress);
    for (const std::uint64_t id : m_Started) {
        GroupJob* group = nullptr;
        if (FileJob* file = FindTask(id, &group)) OnStarted(*file);
    }
    for (const auto& p : m_Progress) OnProgress(p);
    for (auto& r : m_Results) OnResult(r);
    m_Started.clear();
    m_Progress.clear();
    m_Results.clear();
    for (auto& g : m_Groups) {
        for (auto& f : g.files) {
            // A file that failed just above is counted down in this same pass; with a delay of 0
            // it becomes Waiting at once and StartFiles resubmits it this frame.
            if (f.state != FileState::Delayed) continue;
            f.delay -= frame.unscaledDeltaTime;
            if (f.delay <= 0.0f) f.state = FileState::Waiting;
        }
    }
    StartFiles();
    // Cleared before handlers run: a request refused inside a handler is then due on the next
    // Update, not in the RunCompletions that ends this one.
    m_Deciding = false;
    // Handlers may start or cancel updates: nothing above is being walked any more.
    m_Delivering.swap(m_Outbox);
    for (GameEventArgs* e : m_Delivering) m_Events.FireNow(&m_Resources, e);
    m_Delivering.clear();
    RunCompletions();
}

void ResourceDownloader::Post(GameEventArgs* e) {
    m_Outbox.push_back(e);
}

// Callbacks still waiting are dropped uncalled, and undelivered events go back to the pool. The id
// counter is not reset, so a late result can not match a job made afterwards.
void ResourceDownloader::Shutdown() {
    m_Worker.CancelAll();
    for (GameEventArgs* e : m_Outbox) ReferencePool::Release(e);
    m_Outbox.clear();
    m_Groups.clear();
    m_Lists.clear();
    m_Completions.clear();
    m_Started.clear();
    m_Results.clear();
    m_Progress.clear();
}

void ResourceDownloader::StartFiles() {
    // The worker keeps its own queue in the order given; handing it every file at once
    // lets it start the next transfer the moment one ends rather than on the next frame.
    for (auto& g : m_Groups) {
        for (auto& f : g.files) {
            if (f.state == FileState::Waiting) Start(f);
        }
    }
}

// Serves first attempts and retries alike. Each attempt takes a fresh id, so a late result of an
// earlier one matches nothing, and reported returns to 0 so that progress is told anew.
void ResourceDownloader::Start(FileJob& file) {
    file.state = FileState::Submitted;
    file.taskId = ++m_NextTaskId;
    file.reported = 0;
    DownloadTask task;
    task.id = file.taskId;
    task.name = file.name;
    task.group = file.group;
    task.uri = file.uri;
    // Join needs a validated name; UpdateResourceGroup checked it before making the job.
    task.target = ResourcePath::Join(m_Resources.ReadWritePath(), file.name);
    task.length = file.length;
    task.hash = file.hash;
    task.record = m_Resources.Record();
    task.first = file.retryCount > 0;
    m_Worker.Submit(std::move(task));
}

// Progress and results call this too, so a file's start event precedes its other events even when
// they are the first news of it. The state check keeps it to one event per attempt.
void ResourceDownloader::OnStarted(FileJob& file) {
    if (file.state != FileState::Submitted) return;
    file.state = FileState::Running;
    Post(ResourceUpdateStartEventArgs::Create(file.name, file.group, file.uri, 0, file.length,
                                              file.retryCount));
}

// Only files in flight match: a Delayed or Done file keeps its old id but is passed over. The
// pointers handed back hold only until m_Groups changes.
ResourceDownloader::FileJob* ResourceDownloader::FindTask(std::uint64_t taskId, GroupJob** group) {
    for (auto& g : m_Groups) {
        for (auto& f : g.files) {
            if (f.taskId == taskId &&
                (f.state == FileState::Running || f.state == FileState::Submitted)) {
                *group = &g;
                return &f;
            }
        }
    }
    return nullptr;
}

void ResourceDownloader::OnProgress(const DownloadProgress& progress) {
    GroupJob* group = nullptr;
    FileJob* file = FindTask(progress.id, &group);
    if (!file) return;
    OnStarted(*file);
    if (progress.current == file->reported) return;
    file->reported = progress.current;
    Post(ResourceUpdateChangedEventArgs::Create(file->name, file->group, file->uri,
                                                progress.current, file->length));
    for (const auto& cb : group->callbacks) {
        if (cb.progress) cb.progress(group->name, file->name, progress.current, file->length);
    }
}

void ResourceDownloader::OnResult(DownloadResult& result) {
    for (std::size_t i = 0; i < m_Lists.size(); ++i) {
        if (m_Lists[i].taskId == result.id) {
            OnListResult(i, result);
            return;
        }
    }
    GroupJob* group = nullptr;
    FileJob* file = FindTask(result.id, &group);
    if (!file) return;  // cancelled meanwhile
    OnStarted(*file);
    if (result.ok) {
        file->state = FileState::Done;
        file->reported = file->length;
        Post(ResourceUpdateSuccessEventArgs::Create(file->name, file->group, file->uri,
                                                    file->length, file->length));
        // FinishGroup erases the group, so group and file must not be used after it.
        if (--group->remaining == 0) FinishGroup(group->name, true);
        return;
    }
    const int total = m_Resources.UpdateRetryCount();
    // With a total of 3, failures at retryCount 0, 1 and 2 are retried and the one at 3 is final:
    // four attempts in all. The total is read at each failure, so a change also reaches files
    // under way.
    const bool retry = file->retryCount < total;
    const std::string line = "Resource: downloading '" + file->name + "' from '" + file->uri +
                             "' failed (retry " + std::to_string(file->retryCount) + " of " +
                             std::to_string(total) + "): " + result.error + ".";
    if (retry) {
        engine::Log::Warning(line);
    } else {
        engine::Log::Error(line);
    }
    Post(ResourceUpdateFailureEventArgs::Create(file->name, file->group, file->uri,
                                                file->retryCount, total, result.error));
    if (retry) {
        file->delay = RetryDelay(file->retryCount);
        ++file->retryCount;
        file->state = FileState::Delayed;
        return;
    }
    FailGroup(group->name);
}

void ResourceDownloader::OnListResult(std::size_t index, DownloadResult& result) {
    // The job leaves m_Lists before any callback runs, so a callback may ask for another list. A
    // failed list is not retried here, and its callbacks run at once, ahead of the events in the
    // outbox.
    ListJob job = std::move(m_Lists[index]);
    m_Lists.erase(m_Lists.begin() + static_cast<std::ptrdiff_t>(index));
    if (!result.ok || !*job.parsed) {
        const std::string error = result.ok ? "the version list was not read" : result.error;
        engine::Log::Warning("Can not update the version list from '" + job.uri + "': " + error +
                             ".");
        if (job.callbacks.failure) job.callbacks.failure(job.uri, error);
        return;
    }
    // Done before the success callback, so groups requested from there are looked up in the new
    // list.
    m_Resources.SetVersionList(std::move(**job.parsed));
    m_Resources.RemoveStaleFiles();
    const std::string path = (m_Resources.ReadWritePath() / VersionList::kFileName).string();
    if (job.callbacks.success) job.callbacks.success(path, job.uri);
}

// One file out of retries fails the whole group. Waiting and Delayed files have no transfer to
// cancel; results already taken for cancelled files are ignored, since FindTask no longer finds
// them.
void ResourceDownloader::FailGroup(const std::string& groupName) {
    for (auto& g : m_Groups) {
        if (g.name != groupName) continue;
        for (auto& f : g.files) {
            // Their temporary files stay: the next request resumes them.
            if (f.state == FileState::Running || f.state == FileState::Submitted) {
                m_Worker.Cancel(f.taskId);
            }
        }
    }
    FinishGroup(groupName, false);
}

void ResourceDownloader::FinishGroup(const std::string& groupName, bool result) {
    const auto it = std::find_if(m_Groups.begin(), m_Groups.end(),
                                 [&](const GroupJob& g) { return g.name == groupName; });
    if (it == m_Groups.end()) return;
    engine::Log::Info("Resource: group '" + groupName + "' " +
                      (result ? "is up to date." : "could not be updated."));
    // groupName may refer to the name inside the group being erased: Owe gets its own copy first,
    // and the name must not be read after the erase.
    Owe(std::move(it->callbacks), groupName, result);
    m_Groups.erase(it);
}

ResourceDownloader::Completion& ResourceDownloader::Owe(
    std::vector<UpdateResourceGroupCallbacks> callbacks, std::string group, bool result) {
    Completion& c = m_Completions.emplace_back();
    c.callbacks = std::move(callbacks);
    c.group = std::move(group);
    c.result = result;
    // Decided while Update 8 takes results, a completion is due at 8; decided after that, at 9.
    c.due = m_Deciding ? m_Updates : m_Updates + 1;
    return c;
}

void ResourceDownloader::RunCompletions() {
    // Due entries are moved out first because a callback can add to m_Completions, which must not
    // change while it is being walked.
    std::vector<Completion> due;
    for (auto it = m_Completions.begin(); it != m_Completions.end();) {
        if (it->due <= m_Updates) {
            due.push_back(std::move(*it));
            it = m_Completions.erase(it);
        } else {
            ++it;
        }
    }
    // Callbacks may start further updates; those are owed from a later Update.
    for (auto& c : due) {
        if (c.list.failure) c.list.failure(c.listUri, c.listError);
        for (auto& cb : c.callbacks) {
            if (cb.complete) cb.complete(c.group, c.result);
        }
    }
}

}  // namespace framework
