#pragma once
// A stand-in for the downloader that copies a group's files from the built content-server
// tree into the cache, one group per frame, as a downloader would; it can hold groups back
// and fail a group once. InstallGroups puts groups into the cache as finished downloads.

#include <climits>
#include <deque>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/App.h"
#include "framework/ResourceComponent.h"
#include "framework/ResourcePath.h"
#include "framework/ResourceUpdater.h"
#include "framework/VersionList.h"
#include "game/app/GameEntry.h"
#include "game/player/PlayerService.h"

namespace game::testing {

namespace fs = std::filesystem;

inline fs::path ServerFolder() {
    for (const auto& entry : fs::directory_iterator(fs::path(PICTAVO_CONTENT_DIR) / "server")) {
        if (fs::is_directory(entry.path() / "Android")) return entry.path() / "Android";
    }
    return {};
}

// Copies a group's files from the content-server tree into the cache, one group per
// frame, as a downloader would; it can hold groups back and fail a group once.
class CopyingUpdater final : public framework::ResourceUpdater {
public:
    struct Control {
        std::vector<std::string> requested;
        std::set<std::string> failOnce;
        int completeAtMost = INT_MAX;  // groups it finishes before holding back
        int completed = 0;
    };
    explicit CopyingUpdater(std::shared_ptr<Control> control) : m_Control(std::move(control)) {}

    void UpdateResourceGroup(const std::string& group,
                             framework::UpdateResourceGroupCallbacks callbacks) override {
        m_Control->requested.push_back(group);
        m_Pending.push_back({group, std::move(callbacks)});
    }
    void UpdateVersionList(const framework::VersionListInfo&,
                           framework::UpdateVersionListCallbacks callbacks) override {
        if (callbacks.failure) callbacks.failure("", "not in this test");
    }
    bool IsUpdating(const std::string& group) const override {
        for (const auto& p : m_Pending)
            if (p.first == group) return true;
        return false;
    }
    void Update(const engine::FrameTime&) override {
        if (m_Pending.empty() || m_Control->completed >= m_Control->completeAtMost) return;
        auto [group, callbacks] = std::move(m_Pending.front());
        m_Pending.pop_front();
        ++m_Control->completed;
        if (m_Control->failOnce.erase(group) > 0) {
            callbacks.complete(group, false);
            return;
        }
        auto& resources = GameEntry::Resource();
        for (const auto& name : resources.GetResourceGroupFiles(group)) {
            const fs::path target = framework::ResourcePath::Join(resources.ReadWritePath(), name);
            fs::create_directories(target.parent_path());
            fs::copy_file(ServerFolder() / name, target, fs::copy_options::overwrite_existing);
            // A downloaded file counts once the record vouches for it, as the real
            // downloader's does when a verified file arrives.
            resources.RecordDownloadedFile(*resources.GetVersionList()->FindFile(name));
            const auto length = static_cast<std::int64_t>(fs::file_size(target));
            callbacks.progress(group, name, length / 2, length);
            callbacks.progress(group, name, length, length);
        }
        callbacks.complete(group, true);
    }
    void Shutdown() override { m_Pending.clear(); }

private:
    std::shared_ptr<Control> m_Control;
    std::deque<std::pair<std::string, framework::UpdateResourceGroupCallbacks>> m_Pending;
};

// Puts `groups` into the cache through `control`'s updater, each recorded as downloaded.
inline void InstallGroups(engine::App& app, CopyingUpdater::Control& control,
                          const std::vector<std::string>& groups) {
    for (const auto& group : groups) {
        framework::UpdateResourceGroupCallbacks callbacks;
        callbacks.progress = [](auto&&...) {};
        callbacks.complete = [](const std::string& name, bool) {
            PlayerService::Instance().OnFinishDownload(CallBackStatus::CALL_SUCCESS, 0, 0, name);
        };
        GameEntry::Resource().UpdateResourceGroup(group, std::move(callbacks));
    }
    for (int i = 0; i < 10 * static_cast<int>(groups.size()) + 100 &&
                    control.completed < static_cast<int>(groups.size());
         ++i)
        app.Step();
    app.StepFrames(2);
    control.completed = 0;
    control.requested.clear();
}

}  // namespace game::testing
