#pragma once
// The resource manager: resolves asset paths to files of the shipped (read-only) resource
// tree and of the read-write cache folder, answers whether an asset exists or still has to
// be downloaded, loads assets asynchronously (files read and decoded on loader threads,
// callbacks on the main thread from Update), keeps loaded assets with reference counts, and
// knows the resource groups of the version list: which are ready, deleting one, and
// handing an update to the installed downloader. A downloaded file counts only when the
// download record vouches for the length and hash the version list asks for.
// See docs/resources.md.

#include <any>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/Asset.h"
#include "framework/AssetBytesReader.h"
#include "framework/AssetDecoder.h"
#include "framework/AssetLoadWorkerPool.h"
#include "framework/AssetType.h"
#include "framework/DownloadRecord.h"
#include "framework/FrameworkComponent.h"
#include "framework/HasAssetResult.h"
#include "framework/LoadAssetCallbacks.h"
#include "framework/ResourceUpdater.h"
#include "framework/VersionList.h"

namespace framework {

class ResourceComponent final : public FrameworkComponent {
public:
    // How many files of a group (or of the whole list) still need a download.
    struct CheckResult {
        // Downloaded files the list now finds in the shipped tree, and downloaded files the
        // list no longer names (whole-list checks only; RemoveStaleFiles deletes both).
        int movedCount = 0;
        int removedCount = 0;
        int updateCount = 0;
        std::int64_t updateTotalLength = 0;
        // Files are stored uncompressed on the content server: the same as the total.
        std::int64_t updateTotalZipLength = 0;
        std::vector<std::string> files;  // asset paths, list order
    };
    // One group of the version list with how much of it is on the device.
    struct GroupInfo {
        std::string name;
        int fileCount = 0;
        int readyCount = 0;
        std::int64_t totalLength = 0;
        std::int64_t readyLength = 0;
        bool Ready() const { return readyCount == fileCount; }
    };

    ResourceComponent();
    ~ResourceComponent() override;
    ResourceComponent(const ResourceComponent&) = delete;
    ResourceComponent& operator=(const ResourceComponent&) = delete;

    int Priority() const override { return 60; }
    const char* Name() const override { return "Resource"; }
    void Update(const engine::FrameTime& frame) override;
    // Drops pending loads without calling them back, the loaded-asset cache, the version
    // list and the updater's queue; the roots and the package mode stay.
    void Shutdown() override;

    // The shipped resource tree (read-only) and the cache folder (created when missing).
    // workerCount 0 reads and decodes inside Update (tools, deterministic tests).
    void Init(std::filesystem::path shippedRoot, std::filesystem::path cacheRoot,
              int workerCount = 2);
    const std::filesystem::path& ReadOnlyPath() const { return m_ShippedRoot; }
    const std::filesystem::path& ReadWritePath() const { return m_CacheRoot; }
    // Whether files can be created in the read-write folder (made when missing). False with
    // `why` set for a read-only disk, a file in the folder's place, a full disk.
    bool CanWriteCache(std::string& why) const;

    // Package mode: everything comes from the shipped tree, nothing is downloaded.
    void SetPackageMode(bool packageMode) { m_PackageMode = packageMode; }
    bool PackageMode() const { return m_PackageMode; }

    // ---- assets
    HasAssetResult HasAsset(const std::string& assetName) const;
    // The file an asset path loads from now; nullopt unless HasAsset is loadable.
    std::optional<std::filesystem::path> ResolveAsset(const std::string& assetName) const;

    // Loads an asset. Exactly one callback runs, from a later Update, never inside this
    // call. `assetType` Any accepts whatever the extension decodes to; any other type must
    // match it or the load fails with TypeError. Higher priorities are read first. Each
    // successful load holds one reference on the asset until UnloadAsset.
    void LoadAsset(const std::string& assetName, AssetType assetType, int priority,
                   LoadAssetCallbacks callbacks, std::any userData = {});
    void LoadAsset(const std::string& assetName, LoadAssetCallbacks callbacks,
                   std::any userData = {}) {
        LoadAsset(assetName, AssetType::Any, 0, std::move(callbacks), std::move(userData));
    }
    // Gives back one reference; the cache forgets the asset when none is left.
    void UnloadAsset(const std::shared_ptr<Asset>& asset);
    // Number of references the cache holds on a loaded asset (0 when not loaded).
    int AssetReferenceCount(const std::string& assetName) const;
    std::size_t LoadedAssetCount() const { return m_Loaded.size(); }
    // Loads requested or running and not yet called back.
    std::size_t LoadingAssetCount() const;

    // A reader for the data-table store and the localization manager: loads a text or
    // binary asset, hands its bytes over and gives the asset back at once.
    AssetBytesReader::Read MakeAssetBytesReader();

    // Replaces how one asset type is decoded (tests, tools); loads already reading keep the
    // decoder they started with.
    void SetDecoder(AssetType type, AssetDecoder decoder);
    // Blocks until the loader threads are idle; for tools and tests only.
    bool WaitForLoaders(std::chrono::milliseconds timeout);

    // ---- version list and resource groups
    // Reads a version list file; false (logged) when it is missing or malformed, and the
    // list in use is kept.
    bool LoadVersionList(const std::filesystem::path& file);
    // The cache's list when present and good, else the shipped tree's.
    bool LoadLocalVersionList();
    void SetVersionList(VersionList list) { m_VersionList = std::move(list); }
    // Writes the list into the cache folder (temporary file, then renamed) and uses it.
    bool SaveVersionList(const VersionList& list);
    const std::optional<VersionList>& GetVersionList() const { return m_VersionList; }
    // Whether the list in use has this resource version.
    bool IsVersionListCurrent(int internalResourceVersion) const;

    std::vector<std::string> GetResourceGroupNames() const;
    bool HasResourceGroup(const std::string& groupName) const;
    std::vector<std::string> GetResourceGroupFiles(const std::string& groupName) const;
    std::optional<GroupInfo> GetResourceGroupInfo(const std::string& groupName) const;
    // Every file of the group is present (an unknown group is not).
    bool IsResourceGroupReady(const std::string& groupName) const;
    // A shipped copy of the listed length, or a cached copy of the listed length that the
    // download record vouches for (length and hash verified when it arrived).
    bool IsFileReady(const VersionList::File& file) const;
    // Files still to download, of one group or (empty name) of the whole list.
    CheckResult CheckResources(const std::string& groupName = {}) const;
    // Removes the group's files from the cache folder and the download record. Only names
    // of groups in the version list are accepted; shipped files are never touched. False
    // when refused.
    bool DeleteResourceGroup(const std::string& groupName);
    // Deletes the downloaded files that the list in use no longer names or now finds in the
    // shipped tree (the moved and removed of CheckResources); returns how many.
    int RemoveStaleFiles();

    // What the downloader verified; shared with its thread.
    const std::shared_ptr<DownloadRecord>& Record() const { return m_Record; }
    // Vouches for a cached file as the downloader does when it arrives (tools, tests).
    void RecordDownloadedFile(const VersionList::File& file);
    // How often a failed file is tried again before its group fails; default 3.
    void SetUpdateRetryCount(int count) { m_UpdateRetryCount = count < 0 ? 0 : count; }
    int UpdateRetryCount() const { return m_UpdateRetryCount; }

    // The downloader; without one UpdateResourceGroup fails at once.
    void SetResourceUpdater(std::unique_ptr<ResourceUpdater> updater);
    ResourceUpdater* GetResourceUpdater() const { return m_Updater.get(); }
    // Base address of the content-server folder the downloader fetches from.
    void SetUpdatePrefixUri(std::string uri) { m_UpdatePrefixUri = std::move(uri); }
    const std::string& UpdatePrefixUri() const { return m_UpdatePrefixUri; }
    // Reads the local version list (cache, else shipped) and calls `done` on the next
    // Update; in package mode nothing is read.
    void InitResources(std::function<void()> done);
    // Has the downloader fetch the version list; without one it fails on the next Update.
    void UpdateVersionList(const VersionListInfo& info, UpdateVersionListCallbacks callbacks);
    // Brings a group up to date. A group already ready completes (true) on the next Update;
    // an unknown group or a missing updater completes with false.
    void UpdateResourceGroup(const std::string& groupName, UpdateResourceGroupCallbacks callbacks);

private:
    struct Waiter {
        LoadAssetCallbacks callbacks;
        std::any userData;
        std::chrono::steady_clock::time_point start;
    };
    struct Loading {
        std::string assetName;
        std::filesystem::path file;
        AssetType type = AssetType::Any;
        int priority = 0;
        std::uint64_t sequence = 0;
        bool dispatched = false;
        std::vector<Waiter> waiters;
    };
    struct Loaded {
        std::shared_ptr<Asset> asset;
        int references = 0;
    };
    // A callback owed to a caller: a cache hit or an early failure.
    struct Delivery {
        std::string assetName;
        Waiter waiter;
        std::shared_ptr<Asset> asset;
        LoadResourceStatus status = LoadResourceStatus::Success;
        std::string error;
    };
    struct Decoded {
        std::string assetName;
        AssetDecodeResult result;
    };

    struct Stale {
        std::vector<std::string> moved, removed;
    };
    Stale StaleFiles() const;
    // The shipped file, else the cached one, by the roots alone: safe on loader threads.
    std::optional<std::filesystem::path> LocateOnDisk(const std::string& assetName) const;
    std::optional<std::filesystem::path> ReadyCopy(const VersionList::File& file) const;
    void Fail(const std::string& assetName, Waiter waiter, LoadResourceStatus status,
              std::string error);
    void Dispatch();
    void RunDecode(const std::string& assetName, AssetType type, const std::filesystem::path& file);
    void FinishDecoded(Decoded decoded);
    void DeliverQueued();
    static void Call(const Delivery& delivery);

    std::filesystem::path m_ShippedRoot;
    std::filesystem::path m_CacheRoot;
    bool m_PackageMode = false;
    int m_WorkerCount = 2;
    std::unique_ptr<AssetLoadWorkerPool> m_Pool;
    mutable std::mutex m_DecoderMutex;  // loader threads read the decoders
    std::map<AssetType, AssetDecoder> m_Decoders;

    std::unordered_map<std::string, Loading> m_Loading;
    std::unordered_map<std::string, Loaded> m_Loaded;
    std::vector<Delivery> m_Deliveries;
    std::uint64_t m_NextSequence = 0;
    std::mutex m_DecodedMutex;
    std::vector<Decoded> m_Decoded;  // filled by loader threads

    std::optional<VersionList> m_VersionList;
    std::unique_ptr<ResourceUpdater> m_Updater;
    std::shared_ptr<DownloadRecord> m_Record = std::make_shared<DownloadRecord>();
    int m_UpdateRetryCount = 3;
    std::string m_UpdatePrefixUri;
    // Answers owed to callers, run on the next Update.
    void Defer(std::function<void()> call) { m_Deferred.push_back(std::move(call)); }
    std::vector<std::function<void()>> m_Deferred;
};

}  // namespace framework
