#pragma once
// A resource downloader for launch tests (installed with ResourceComponent::
// SetResourceUpdater).

#include <functional>
#include <string>
#include <vector>

#include "framework/ResourceComponent.h"
#include "framework/ResourceUpdater.h"
#include "framework/VersionList.h"

namespace game::testing {

// A downloader with scripted answers: the version list download fails as often as the test
// says, then installs `list`; group updates wait for the test to answer them.
class ScriptedUpdater final : public framework::ResourceUpdater {
public:
    explicit ScriptedUpdater(framework::ResourceComponent& resource) : m_Resource(resource) {}

    void UpdateResourceGroup(const std::string& groupName,
                             framework::UpdateResourceGroupCallbacks callbacks) override {
        groups.push_back(groupName);
        pendingGroup = std::move(callbacks);
    }
    void UpdateVersionList(const framework::VersionListInfo& info,
                           framework::UpdateVersionListCallbacks callbacks) override {
        ++listCalls;
        lastInfo = info;
        const bool fail = listFailures > 0;
        if (fail) --listFailures;
        const std::string uri = m_Resource.UpdatePrefixUri() + "/versionlist.json";
        m_Deferred.push_back([this, fail, uri, callbacks] {
            if (fail) {
                callbacks.failure(uri, "scripted failure");
                return;
            }
            m_Resource.SetVersionList(list);
            callbacks.success("versionlist.json", uri);
        });
    }
    bool IsUpdating(const std::string&) const override { return false; }
    void Update(const engine::FrameTime&) override {
        auto calls = std::move(m_Deferred);
        m_Deferred.clear();
        for (auto& call : calls) call();
    }
    void Shutdown() override { m_Deferred.clear(); }

    int listFailures = 0;
    int listCalls = 0;
    framework::VersionListInfo lastInfo;
    framework::VersionList list;
    std::vector<std::string> groups;
    framework::UpdateResourceGroupCallbacks pendingGroup;

private:
    framework::ResourceComponent& m_Resource;
    std::vector<std::function<void()>> m_Deferred;
};

}  // namespace game::testing
