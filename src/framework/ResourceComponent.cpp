/*
 * Finds assets under a shipped root and a cache root, decodes them on worker threads and hands
 * them to callbacks from inside Update. LoadAsset either queues an answer or files a pending load;
 * Update delivers the queue, dispatches new loads by priority, and finishes those decoded,
 * counting one reference per waiter. When a version list is loaded, a listed file must have the
 * listed length, and a cached one also needs the download record's word. Group queries, clean-up
 * and downloads build on that same test.
 */
#include "framework/ResourceComponent.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/Log.h"
#include "framework/AtlasAsset.h"
#include "framework/AtomicFile.h"
#include "framework/AudioClipAsset.h"
#include "framework/BinaryAsset.h"
#include "framework/ResourcePath.h"
#include "framework/TemplateAsset.h"
#include "framework/TextAsset.h"
#include "framework/TextureAsset.h"

namespace framework {

namespace fs = std::filesystem;

namespace {

// Gives no value for a missing path, a folder or a file system error, and does not throw for them.
// An empty file gives 0, which is still a value, so it counts as present.
std::optional<std::int64_t> RegularFileSize(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    const auto size = fs::file_size(file, ec);
    if (ec) return std::nullopt;
    return static_cast<std::int64_t>(size);
}

HasAssetResult OnDisk(AssetType type) {
    return type == AssetType::Binary ? HasAssetResult::BinaryOnDisk : HasAssetResult::AssetOnDisk;
}

HasAssetResult OnFileSystem(AssetType type) {
    return type == AssetType::Binary ? HasAssetResult::BinaryOnFileSystem
                                     : HasAssetResult::AssetOnFileSystem;
}

}  // namespace

ResourceComponent::ResourceComponent() {
    m_Decoders[AssetType::Text] = &TextAsset::Decode;
    m_Decoders[AssetType::Binary] = &BinaryAsset::Decode;
    m_Decoders[AssetType::AudioClip] = &AudioClipAsset::Decode;
    m_Decoders[AssetType::SpriteAtlas] = &AtlasAsset::Decode;
    m_Decoders[AssetType::Texture] = &TextureAsset::Decode;
    // A template may need to find other files, so its decoder gets a lookup bound to this
    // component. That lookup runs on the loader thread.
    m_Decoders[AssetType::Template] = [this](const std::string& name, const fs::path& file) {
        return TemplateAsset::Decode(name, file,
                                     [this](const std::string& n) { return LocateOnDisk(n); });
    };
}

std::optional<fs::path> ResourceComponent::LocateOnDisk(const std::string& assetName) const {
    // Looks at plain presence, shipped root first, without asking the version list or the download
    // record. Loader threads call this through the template decoder, which is why Init stops the
    // pool before it changes the roots.
    if (!ResourcePath::IsValid(assetName)) return std::nullopt;
    for (const fs::path* root : {&m_ShippedRoot, &m_CacheRoot}) {
        if (root->empty()) continue;
        fs::path file = ResourcePath::Join(*root, assetName);
        if (RegularFileSize(file)) return file;
    }
    return std::nullopt;
}

AssetBytesReader::Read ResourceComponent::MakeAssetBytesReader() {
    // The reader captures this component and must not be called after it is gone. It asks for
    // AssetType::Any, so the file's extension decides the type, and anything but text or binary
    // ends in the failure callback.
    return [this](const std::string& assetName, int priority, AssetBytesReader::Success success,
                  AssetBytesReader::Failure failure) {
        LoadAssetCallbacks callbacks;
        callbacks.success = [this, success, failure](const std::string& name,
                                                     std::shared_ptr<Asset> asset, float,
                                                     const std::any&) {
            if (const auto* text = asset->As<TextAsset>()) {
                if (success) success(text->Text());
            } else if (const auto* binary = asset->As<BinaryAsset>()) {
                const auto& bytes = binary->Bytes();
                if (success) success({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
            } else if (failure) {
                failure("Asset '" + name + "' is a " + ToString(asset->Type()) +
                        ", not text or bytes.");
            }
            // Gives back the reference this load took, after the receiver has run, so a read
            // through the reader leaves nothing counted as loaded on its behalf.
            UnloadAsset(asset);
        };
        callbacks.failure = [failure](const std::string&, LoadResourceStatus,
                                      const std::string& error, const std::any&) {
            if (failure) failure(error);
        };
        LoadAsset(assetName, AssetType::Any, priority, std::move(callbacks));
    };
}

ResourceComponent::~ResourceComponent() {
    // Decode jobs capture this component and write into its result list, so the threads must stop
    // before the members are destroyed.
    if (m_Pool) m_Pool->Stop();
}

void ResourceComponent::Init(fs::path shippedRoot, fs::path cacheRoot, int workerCount) {
    // May be called again with other roots. The old threads go first because they read the roots
    // while decoding.
    if (m_Pool) m_Pool->Stop();
    m_ShippedRoot = std::move(shippedRoot);
    m_CacheRoot = std::move(cacheRoot);
    // A negative count becomes 0, which means no pool: decoding then happens inside Update on the
    // calling thread.
    m_WorkerCount = std::max(0, workerCount);
    std::error_code ec;
    if (!m_CacheRoot.empty()) fs::create_directories(m_CacheRoot, ec);
    // Still clear when there is no cache root, since the folder creation was skipped. A failure is
    // logged and Init carries on, so shipped assets remain usable.
    if (ec) {
        engine::Log::Error("Can not create the resource cache folder '" + m_CacheRoot.string() +
                           "': " + ec.message());
    }
    m_Record = std::make_shared<DownloadRecord>(
        m_CacheRoot.empty() ? fs::path() : m_CacheRoot / DownloadRecord::kFileName);
    m_Record->Load();
    m_Pool = m_WorkerCount > 0 ? std::make_unique<AssetLoadWorkerPool>(m_WorkerCount) : nullptr;
    // Reads the old threads dropped start again; a result that arrives twice is ignored.
    for (auto& [name, loading] : m_Loading) loading.dispatched = false;
}

void ResourceComponent::Shutdown() {
    // Stopping the pool first keeps a late job from adding a result after the lists below are
    // cleared. A new pool is made at once, so the component can load again without another Init;
    // the roots and the download record are kept.
    if (m_Pool) {
        m_Pool->Stop();
        m_Pool = m_WorkerCount > 0 ? std::make_unique<AssetLoadWorkerPool>(m_WorkerCount) : nullptr;
    }
    if (!m_Loading.empty()) {
        engine::Log::Info("Resource: dropped " + std::to_string(m_Loading.size()) +
                          " pending asset loads at shutdown.");
    }
    // Waiters still pending are dropped without a callback, so a caller must not count on an
    // answer across a shutdown.
    m_Loading.clear();
    m_Deliveries.clear();
    {
        std::lock_guard lock(m_DecodedMutex);
        m_Decoded.clear();
    }
    // Assets that others still hold stay alive through their own pointers, but the component no
    // longer counts them; unloading one later just logs a warning.
    m_Loaded.clear();
    m_VersionList.reset();
    m_Deferred.clear();
    if (m_Updater) m_Updater->Shutdown();
}

// ---------------------------------------------------------------- lookup

bool ResourceComponent::IsFileReady(const VersionList::File& file) const {
    return ReadyCopy(file).has_value();
}

std::optional<fs::path> ResourceComponent::ReadyCopy(const VersionList::File& file) const {
    // A shipped copy of the listed length wins; a shipped copy of another length is an older
    // build's file, and then only a downloaded copy counts. A cached copy counts when the
    // record vouches for its bytes: a length alone does not tell a torn or stale file.
    if (!m_ShippedRoot.empty()) {
        const fs::path shipped = ResourcePath::Join(m_ShippedRoot, file.name);
        // A missing file yields an empty optional, which equals no length, so a listed length of 0
        // is not met by an absent file.
        if (RegularFileSize(shipped) == file.length) return shipped;
    }
    if (!m_CacheRoot.empty() && m_Record->Vouches(file.name, file.length, file.hash)) {
        const fs::path cached = ResourcePath::Join(m_CacheRoot, file.name);
        if (RegularFileSize(cached) == file.length) return cached;
    }
    return std::nullopt;
}

HasAssetResult ResourceComponent::HasAsset(const std::string& assetName) const {
    if (!ResourcePath::IsValid(assetName)) return HasAssetResult::NotExist;
    const AssetType type = AssetTypeFromPath(assetName);
    const fs::path shipped =
        m_ShippedRoot.empty() ? fs::path() : ResourcePath::Join(m_ShippedRoot, assetName);
    const bool inShipped = !shipped.empty() && RegularFileSize(shipped).has_value();
    // In package mode the shipped root alone decides; the version list and the cache are not
    // looked at.
    if (m_PackageMode) return inShipped ? OnDisk(type) : HasAssetResult::NotExist;

    if (m_VersionList) {
        if (const VersionList::File* listed = m_VersionList->FindFile(assetName)) {
            const auto copy = ReadyCopy(*listed);
            if (!copy) return HasAssetResult::NotReady;
            // An atlas is only as ready as its page: a torn group download must not look
            // loadable and then fail to load.
            if (type == AssetType::SpriteAtlas) {
                // The page's name is the atlas's name with its last six characters replaced by
                // ".png". A page the list does not mention does not hold the atlas back.
                const std::string page = assetName.substr(0, assetName.size() - 6) + ".png";
                const VersionList::File* listedPage = m_VersionList->FindFile(page);
                if (listedPage && !IsFileReady(*listedPage)) return HasAssetResult::NotReady;
            }
            // ReadyCopy builds the shipped path from the same root and name, so equal paths mean
            // the shipped copy won. With no shipped root the path here is empty and the answer is
            // the cache.
            return *copy == shipped ? OnDisk(type) : OnFileSystem(type);
        }
    }
    // Reached without a version list or for a name it does not contain. Presence is then enough,
    // with no check of length or hash, and the shipped copy again goes before the cached one.
    if (inShipped) return OnDisk(type);
    if (!m_CacheRoot.empty() &&
        RegularFileSize(ResourcePath::Join(m_CacheRoot, assetName)).has_value()) {
        return OnFileSystem(type);
    }
    return HasAssetResult::NotExist;
}

std::optional<fs::path> ResourceComponent::ResolveAsset(const std::string& assetName) const {
    // Rebuilds the path from the root HasAsset chose, so both agree on which copy is used.
    // NotReady and NotExist both come back as no path.
    const HasAssetResult where = HasAsset(assetName);
    switch (where) {
        case HasAssetResult::AssetOnDisk:
        case HasAssetResult::BinaryOnDisk:
            return ResourcePath::Join(m_ShippedRoot, assetName);
        case HasAssetResult::AssetOnFileSystem:
        case HasAssetResult::BinaryOnFileSystem:
            return ResourcePath::Join(m_CacheRoot, assetName);
        default:
            return std::nullopt;
    }
}

// ---------------------------------------------------------------- loading

void ResourceComponent::LoadAsset(const std::string& assetName, AssetType assetType, int priority,
                                  LoadAssetCallbacks callbacks, std::any userData) {
    // The clock starts at the request, so the reported duration includes the time spent waiting.
    // No callback runs inside LoadAsset: hits and refusals alike are queued for an Update, so the
    // caller can finish its own bookkeeping first.
    Waiter waiter{std::move(callbacks), std::move(userData), std::chrono::steady_clock::now()};
    if (const auto why = ResourcePath::Validate(assetName)) {
        Fail(assetName, std::move(waiter), LoadResourceStatus::NotExist,
             "Asset name '" + assetName + "' is invalid: " + *why + ".");
        return;
    }
    const AssetType actual = AssetTypeFromPath(assetName);
    if (actual == AssetType::Any) {
        Fail(assetName, std::move(waiter), LoadResourceStatus::TypeError,
             "Can not load asset '" + assetName + "': its extension names no asset type.");
        return;
    }
    if (assetType != AssetType::Any && assetType != actual) {
        Fail(assetName, std::move(waiter), LoadResourceStatus::TypeError,
             "Asset '" + assetName + "' is a " + ToString(actual) + ", not a " +
                 ToString(assetType) + ".");
        return;
    }
    if (auto hit = m_Loaded.find(assetName); hit != m_Loaded.end()) {
        // The reference is taken now, not at delivery. With a count of 1 it becomes 2, so if the
        // other holder unloads before the next Update the asset is still loaded when this waiter
        // gets it.
        ++hit->second.references;
        m_Deliveries.push_back(
            {assetName, std::move(waiter), hit->second.asset, LoadResourceStatus::Success, {}});
        return;
    }
    if (auto running = m_Loading.find(assetName); running != m_Loading.end()) {
        Loading& loading = running->second;
        // A second request for a file already being loaded joins it, so the file is decoded once
        // for both. The raised priority matters while the load is not yet dispatched; the pool is
        // given the value at submit time.
        loading.waiters.push_back(std::move(waiter));
        loading.priority = std::max(loading.priority, priority);
        return;
    }
    const HasAssetResult where = HasAsset(assetName);
    if (where == HasAssetResult::NotExist) {
        Fail(assetName, std::move(waiter), LoadResourceStatus::NotExist,
             "Can not load asset '" + assetName + "': it does not exist.");
        return;
    }
    if (where == HasAssetResult::NotReady) {
        Fail(assetName, std::move(waiter), LoadResourceStatus::NotReady,
             "Can not load asset '" + assetName + "': its resource group is not downloaded.");
        return;
    }
    Loading loading;
    loading.assetName = assetName;
    loading.file = *ResolveAsset(assetName);
    loading.type = actual;
    loading.priority = priority;
    // Keeps requests of equal priority in the order they were made; see the sort in Dispatch.
    loading.sequence = m_NextSequence++;
    loading.waiters.push_back(std::move(waiter));
    m_Loading.emplace(assetName, std::move(loading));
}

void ResourceComponent::Fail(const std::string& assetName, Waiter waiter, LoadResourceStatus status,
                             std::string error) {
    m_Deliveries.push_back({assetName, std::move(waiter), nullptr, status, std::move(error)});
}

void ResourceComponent::UnloadAsset(const std::shared_ptr<Asset>& asset) {
    if (!asset) return;
    const auto it = m_Loaded.find(asset->AssetName());
    // Compares the object as well as the name. An asset kept from before a shutdown must not use
    // up a reference of a newer load of the same name.
    if (it == m_Loaded.end() || it->second.asset != asset) {
        engine::Log::Warning("Can not unload asset '" + asset->AssetName() +
                             "': it is not loaded by the resource manager.");
        return;
    }
    // Each successful delivery accounts for one reference, even to a waiter without a success
    // callback. A load with three waiters starts at 3 and is dropped from the table by the third
    // unload; the object itself goes with its last shared pointer.
    if (--it->second.references <= 0) m_Loaded.erase(it);
}

int ResourceComponent::AssetReferenceCount(const std::string& assetName) const {
    const auto it = m_Loaded.find(assetName);
    return it == m_Loaded.end() ? 0 : it->second.references;
}

std::size_t ResourceComponent::LoadingAssetCount() const {
    // Counts requests, not files: two waiters on one file plus one queued refusal give 3.
    std::size_t waiting = m_Deliveries.size();
    for (const auto& [name, loading] : m_Loading) waiting += loading.waiters.size();
    return waiting;
}

void ResourceComponent::SetDecoder(AssetType type, AssetDecoder decoder) {
    // Loader threads look decoders up under this mutex. A decode already running keeps its own
    // copy, so a new decoder applies to later ones. An empty decoder removes the entry, and loads
    // of that type then fail.
    std::lock_guard lock(m_DecoderMutex);
    if (decoder) {
        m_Decoders[type] = std::move(decoder);
    } else {
        m_Decoders.erase(type);
    }
}

bool ResourceComponent::WaitForLoaders(std::chrono::milliseconds timeout) {
    // Without loader threads there is nothing to wait for. Decoded results still need an Update
    // before the callbacks see them.
    return !m_Pool || m_Pool->WaitIdle(timeout);
}

void ResourceComponent::Update(const engine::FrameTime& frame) {
    if (m_Updater) m_Updater->Update(frame);
    if (!m_Deferred.empty()) {
        // Moved out before the calls run, because a callback may defer another; that one waits for
        // the next Update instead of growing the list being walked.
        auto deferred = std::move(m_Deferred);
        m_Deferred.clear();
        for (auto& call : deferred) call();
    }
    if (m_Loading.empty() && m_Deliveries.empty()) return;
    // The order matters. Loads requested by these callbacks are dispatched just below, in this
    // same Update, and without loader threads they are decoded and finished in it as well. Loads
    // requested while decoded results are being finished wait for the next one.
    DeliverQueued();
    Dispatch();
    std::vector<Decoded> decoded;
    {
        // The lock covers the swap alone. Finishing and callbacks run without it, so loader
        // threads can go on adding results.
        std::lock_guard lock(m_DecodedMutex);
        decoded.swap(m_Decoded);
    }
    for (auto& d : decoded) FinishDecoded(std::move(d));
}

void ResourceComponent::Dispatch() {
    // Pointers into the pending table are good here because neither submitting nor decoding adds
    // or removes entries of it.
    std::vector<Loading*> ready;
    for (auto& [name, loading] : m_Loading) {
        if (!loading.dispatched) ready.push_back(&loading);
    }
    if (ready.empty()) return;
    // Highest priority first, then oldest. Priorities 0, 5, 5 with sequences 1, 2, 3 are submitted
    // as 2, 3, 1.
    std::sort(ready.begin(), ready.end(), [](const Loading* a, const Loading* b) {
        if (a->priority != b->priority) return a->priority > b->priority;
        return a->sequence < b->sequence;
    });
    for (Loading* loading : ready) {
        loading->dispatched = true;
        if (m_Pool) {
            // The job carries copies of the name, type and path, because a shutdown can erase the
            // pending entry while the job is still queued.
            m_Pool->Submit(loading->priority,
                           [this, name = loading->assetName, type = loading->type,
                            file = loading->file] { RunDecode(name, type, file); });
        } else {
            RunDecode(loading->assetName, loading->type, loading->file);
        }
    }
}

// Runs on a loader thread (or inside Update without loaders).
void ResourceComponent::RunDecode(const std::string& assetName, AssetType type,
                                  const fs::path& file) {
    // The decoder is copied under the lock and run outside it, so a slow decode blocks neither
    // SetDecoder nor the other threads.
    AssetDecoder decoder;
    {
        std::lock_guard lock(m_DecoderMutex);
        if (const auto it = m_Decoders.find(type); it != m_Decoders.end()) decoder = it->second;
    }
    AssetDecodeResult result =
        decoder ? decoder(assetName, file)
                : AssetDecodeResult::Failed(std::string("no decoder for ") + ToString(type));
    // Success and failure both leave a result here; without one the load would stay pending and
    // its waiters would hear nothing.
    std::lock_guard lock(m_DecodedMutex);
    m_Decoded.push_back({assetName, std::move(result)});
}

void ResourceComponent::FinishDecoded(Decoded decoded) {
    const auto it = m_Loading.find(decoded.assetName);
    if (it == m_Loading.end()) return;  // dropped by a shutdown meanwhile
    // Taken out of the pending table before any callback runs. A callback that asks for the same
    // asset again then finds it loaded, or starts a fresh load if this one failed, instead of
    // joining a finished one.
    Loading loading = std::move(it->second);
    m_Loading.erase(it);

    std::string error = std::move(decoded.result.error);
    std::shared_ptr<Asset> asset;
    // The decoder's second half runs here, inside Update, rather than on the loader thread. It can
    // report a failure through error; if it returns nothing and says nothing, the general message
    // below is used.
    if (error.empty() && decoded.result.finish) asset = decoded.result.finish(error);
    if (!asset && error.empty()) error = "the decoder delivered nothing";

    std::vector<Delivery> deliveries;
    deliveries.reserve(loading.waiters.size());
    if (asset) {
        // The full count is in place before the first callback. With three waiters, a callback
        // that unloads at once takes it from 3 to 2, and the others still receive a loaded asset.
        m_Loaded[loading.assetName] = {asset, static_cast<int>(loading.waiters.size())};
        for (auto& w : loading.waiters) {
            deliveries.push_back(
                {loading.assetName, std::move(w), asset, LoadResourceStatus::Success, {}});
        }
    } else {
        // A failure is not remembered, so a later LoadAsset tries the file again.
        const std::string message =
            "Can not load asset '" + loading.assetName + "': " + error + ".";
        engine::Log::Warning(message);
        for (auto& w : loading.waiters) {
            deliveries.push_back({loading.assetName, std::move(w), nullptr,
                                  LoadResourceStatus::AssetError, message});
        }
    }
    // Walks a local list, since callbacks may change the component's tables by loading or
    // unloading.
    for (const auto& d : deliveries) Call(d);
}

void ResourceComponent::DeliverQueued() {
    if (m_Deliveries.empty()) return;
    // Callbacks may load again; those deliveries wait for the next Update.
    auto deliveries = std::move(m_Deliveries);
    m_Deliveries.clear();
    for (const auto& d : deliveries) Call(d);
}

void ResourceComponent::Call(const Delivery& d) {
    if (d.status == LoadResourceStatus::Success) {
        if (!d.waiter.callbacks.success) return;
        const std::chrono::duration<float> took = std::chrono::steady_clock::now() - d.waiter.start;
        d.waiter.callbacks.success(d.assetName, d.asset, took.count(), d.waiter.userData);
        return;
    }
    if (d.waiter.callbacks.failure) {
        d.waiter.callbacks.failure(d.assetName, d.status, d.error, d.waiter.userData);
    }
}

// ---------------------------------------------------------------- version list

bool ResourceComponent::LoadVersionList(const fs::path& file) {
    std::string text;
    std::string error;
    // A failed read or parse returns before the assignment, so the list already in use stays.
    if (!ReadWholeFile(file, text, error)) {
        engine::Log::Warning("Can not read the version list: " + error + ".");
        return false;
    }
    auto list = VersionList::Parse(text, file.string(), error);
    if (!list) {
        engine::Log::Error("The version list is malformed and is not used: " + error + ".");
        return false;
    }
    m_VersionList = std::move(*list);
    return true;
}

bool ResourceComponent::LoadLocalVersionList() {
    const fs::path cached = m_CacheRoot / VersionList::kFileName;
    std::error_code ec;
    // The cached list goes first because SaveVersionList writes there. If it is absent, unreadable
    // or malformed, the shipped one is tried.
    if (!m_CacheRoot.empty() && fs::exists(cached, ec) && LoadVersionList(cached)) return true;
    const fs::path shipped = m_ShippedRoot / VersionList::kFileName;
    return !m_ShippedRoot.empty() && fs::exists(shipped, ec) && LoadVersionList(shipped);
}

bool ResourceComponent::SaveVersionList(const VersionList& list) {
    std::string error;
    // Written to disk before it is taken into use, so after a failed save the list in memory is
    // still the old one.
    if (!AtomicFile::Write(m_CacheRoot / VersionList::kFileName, list.ToJson(), error)) {
        engine::Log::Error("Can not save the version list: " + error + ".");
        return false;
    }
    m_VersionList = list;
    return true;
}

bool ResourceComponent::IsVersionListCurrent(int internalResourceVersion) const {
    return m_VersionList && m_VersionList->InternalResourceVersion() == internalResourceVersion;
}

std::vector<std::string> ResourceComponent::GetResourceGroupNames() const {
    return m_VersionList ? m_VersionList->GroupNames() : std::vector<std::string>{};
}

bool ResourceComponent::HasResourceGroup(const std::string& groupName) const {
    return m_VersionList && m_VersionList->HasGroup(groupName);
}

std::vector<std::string> ResourceComponent::GetResourceGroupFiles(
    const std::string& groupName) const {
    std::vector<std::string> names;
    if (!m_VersionList) return names;
    for (const auto* file : m_VersionList->GroupFiles(groupName)) names.push_back(file->name);
    return names;
}

std::optional<ResourceComponent::GroupInfo> ResourceComponent::GetResourceGroupInfo(
    const std::string& groupName) const {
    if (!HasResourceGroup(groupName)) return std::nullopt;
    GroupInfo info;
    info.name = groupName;
    for (const auto* file : m_VersionList->GroupFiles(groupName)) {
        ++info.fileCount;
        info.totalLength += file->length;
        // Package mode counts every file as ready without looking at the disk. Otherwise, files of
        // 10, 20 and 30 bytes with the last one missing give 2 of 3 ready and 30 of 60 bytes.
        if (m_PackageMode || IsFileReady(*file)) {
            ++info.readyCount;
            info.readyLength += file->length;
        }
    }
    return info;
}

bool ResourceComponent::IsResourceGroupReady(const std::string& groupName) const {
    const auto info = GetResourceGroupInfo(groupName);
    return info && info->Ready();
}

ResourceComponent::CheckResult ResourceComponent::CheckResources(
    const std::string& groupName) const {
    CheckResult result;
    // Without a version list, or in package mode, the result is empty, which reads the same as
    // nothing to download.
    if (!m_VersionList || m_PackageMode) return result;
    auto consider = [&](const VersionList::File& file) {
        if (IsFileReady(file)) return;
        ++result.updateCount;
        result.updateTotalLength += file.length;
        result.files.push_back(file.name);
    };
    // An empty name means the whole list, and then the stale files are counted too. For a named
    // group both stale counts keep their initial values.
    if (groupName.empty()) {
        for (const auto& file : m_VersionList->Files()) consider(file);
        const auto stale = StaleFiles();
        result.movedCount = static_cast<int>(stale.moved.size());
        result.removedCount = static_cast<int>(stale.removed.size());
    } else {
        for (const auto* file : m_VersionList->GroupFiles(groupName)) consider(*file);
    }
    // No separate compressed size is worked out, so both totals are equal.
    result.updateTotalZipLength = result.updateTotalLength;
    return result;
}

ResourceComponent::Stale ResourceComponent::StaleFiles() const {
    Stale stale;
    if (!m_VersionList) return stale;
    // Starts from the download record, so a cache file the record does not know is not reported. A
    // name the list lacks goes to removed; a listed one whose shipped copy has the right length
    // goes to moved, since ReadyCopy would prefer that copy anyway.
    for (const auto& name : m_Record->Names()) {
        const VersionList::File* listed = m_VersionList->FindFile(name);
        if (!listed) {
            stale.removed.push_back(name);
        } else if (!m_ShippedRoot.empty() &&
                   RegularFileSize(ResourcePath::Join(m_ShippedRoot, name)) == listed->length) {
            stale.moved.push_back(name);
        }
    }
    return stale;
}

int ResourceComponent::RemoveStaleFiles() {
    const Stale stale = StaleFiles();
    std::vector<std::string> names = stale.moved;
    names.insert(names.end(), stale.removed.begin(), stale.removed.end());
    if (names.empty() || m_CacheRoot.empty()) return 0;
    // The record forgets first: a crash in between leaves files nobody vouches for, which
    // are checked again before use, never vouched-for files that are gone.
    m_Record->Remove(names);
    m_Record->Save();
    for (const auto& name : names) {
        std::error_code ec;
        // These names come from the record rather than the version list, so each is checked before
        // it becomes a path to delete. A failed delete is ignored; the record has already let go
        // of the file.
        if (ResourcePath::IsValid(name)) fs::remove(ResourcePath::Join(m_CacheRoot, name), ec);
    }
    engine::Log::Info("Resource: removed " + std::to_string(names.size()) +
                      " downloaded files the version list no longer needs.");
    // The number of names dropped from the record, which can exceed the number of files actually
    // deleted.
    return static_cast<int>(names.size());
}

void ResourceComponent::RecordDownloadedFile(const VersionList::File& file) {
    // Call this once the file is complete in the cache: from then on ReadyCopy accepts it on its
    // length and this entry, without reading the bytes.
    m_Record->SetAndSave(file.name, {file.group, file.length, file.hash});
}

bool ResourceComponent::DeleteResourceGroup(const std::string& groupName) {
    if (!HasResourceGroup(groupName)) {
        engine::Log::Warning("Can not delete resource group '" + groupName +
                             "': the version list has no such group.");
        return false;
    }
    if (m_CacheRoot.empty()) return false;
    int removed = 0;
    std::vector<std::string> names;
    for (const auto* file : m_VersionList->GroupFiles(groupName)) names.push_back(file->name);
    // The record is saved before the files are deleted, for the same reason as in
    // RemoveStaleFiles. Shipped copies are not touched, so the group may still be ready
    // afterwards.
    if (m_Record->Remove(names)) m_Record->Save();
    for (const auto* file : m_VersionList->GroupFiles(groupName)) {
        std::error_code ec;
        // The name was checked when the list was read, so this stays inside the cache.
        if (fs::remove(ResourcePath::Join(m_CacheRoot, file->name), ec)) ++removed;
        if (ec) {
            engine::Log::Warning("Can not delete '" + file->name + "' of resource group '" +
                                 groupName + "': " + ec.message());
        }
    }
    engine::Log::Info("Deleted resource group '" + groupName + "' (" + std::to_string(removed) +
                      " files).");
    return true;
}

void ResourceComponent::SetResourceUpdater(std::unique_ptr<ResourceUpdater> updater) {
    // The old updater is shut down before it is destroyed. Passing null leaves none installed, and
    // group updates that need a download then report failure.
    if (m_Updater) m_Updater->Shutdown();
    m_Updater = std::move(updater);
}

void ResourceComponent::UpdateResourceGroup(const std::string& groupName,
                                            UpdateResourceGroupCallbacks callbacks) {
    // Moves the callback out of callbacks, so it may run once at most; each early exit below
    // returns right after it. The group name is copied into the deferred call because the
    // reference ends with this method. Deferring keeps the answer out of the caller's own stack,
    // as with loads.
    auto complete = [this, &groupName, &callbacks](bool result) {
        Defer([groupName, done = std::move(callbacks.complete), result] {
            if (done) done(groupName, result);
        });
    };
    if (!HasResourceGroup(groupName)) {
        engine::Log::Warning("Can not update resource group '" + groupName +
                             "': the version list has no such group.");
        complete(false);
        return;
    }
    // A ready group is answered before the updater is looked for, so it succeeds even when none is
    // installed.
    if (m_PackageMode || IsResourceGroupReady(groupName)) {
        complete(true);
        return;
    }
    if (!m_Updater) {
        engine::Log::Warning("Can not update resource group '" + groupName +
                             "': no resource updater is installed.");
        complete(false);
        return;
    }
    m_Updater->UpdateResourceGroup(groupName, std::move(callbacks));
}

void ResourceComponent::InitResources(std::function<void()> done) {
    // The result is not passed on: done runs whether or not a list was found, so the caller has to
    // ask for the list's state itself.
    if (!m_PackageMode) LoadLocalVersionList();
    Defer([done = std::move(done)] {
        if (done) done();
    });
}

void ResourceComponent::UpdateVersionList(const VersionListInfo& info,
                                          UpdateVersionListCallbacks callbacks) {
    if (m_Updater) {
        m_Updater->UpdateVersionList(info, std::move(callbacks));
        return;
    }
    engine::Log::Warning("Can not update the version list: no resource updater is installed.");
    // The address is copied now, so the callback reports the one in force at the time of the
    // request.
    Defer([uri = m_UpdatePrefixUri, failure = std::move(callbacks.failure)] {
        if (failure) failure(uri, "no resource updater is installed");
    });
}

bool ResourceComponent::CanWriteCache(std::string& why) const {
    std::error_code ec;
    std::filesystem::create_directories(m_CacheRoot, ec);
    if (ec) {
        why = "can not create '" + m_CacheRoot.string() + "': " + ec.message();
        return false;
    }
    // Tries a real write, since an existing folder does not prove that files can be made in it.
    const std::filesystem::path probe = m_CacheRoot / ".write-probe";
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        out << "probe";
        // Without the flush the few bytes could sit in the stream's buffer, and a full disk would
        // not show in the test below.
        out.flush();
        if (!out) {
            why = "can not write in '" + m_CacheRoot.string() + "'";
            std::filesystem::remove(probe, ec);
            return false;
        }
    }
    // Runs after the block has closed the stream, as some platforms refuse to delete an open file.
    // A failure to remove the probe does not change the answer.
    std::filesystem::remove(probe, ec);
    return true;
}

}  // namespace framework
