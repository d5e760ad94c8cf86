#pragma once
// The UI form manager. Forms open by template asset path in a named group: the ".prefab"
// is loaded through the resource manager, instantiated under the group's node, and given
// the logic class the template names ("logic") or the one registered for its asset path.
// Every open gets a serial id at once; the form is "loading" until its template arrived,
// then it is opened on top of its group and OpenUIFormSuccessEventArgs is posted (or
// OpenUIFormFailureEventArgs with the serial id and the reason). Closed instances are kept
// for a while and reused by the next open of the same asset (OnInit runs once per
// instance). Which forms may be open more than once is the caller's rule.

#include <any>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/NodeRef.h"
#include "framework/EventSystem.h"
#include "framework/FrameworkComponent.h"
#include "framework/ResourceComponent.h"
#include "framework/UIForm.h"
#include "framework/UIFormLogic.h"
#include "framework/UIGroup.h"

namespace engine {
class Node;
class Template;
}  // namespace engine

namespace framework {

class TemplateAsset;

class UIComponent final : public FrameworkComponent {
public:
    using LogicFactory = std::function<std::unique_ptr<UIFormLogic>()>;
    // Builds a template's node tree under `parent` and returns its root, or null with
    // `error` set.
    using TemplateInstantiator = std::function<engine::Node*(
        const engine::Template& tmpl, engine::Node& parent, std::string& error)>;

    UIComponent(ResourceComponent& resources, EventSystem& events);
    ~UIComponent() override;
    UIComponent(const UIComponent&) = delete;
    UIComponent& operator=(const UIComponent&) = delete;

    int Priority() const override { return 20; }
    const char* Name() const override { return "UI"; }
    // Runs OnUpdate of every form that is not paused and lets unused instances expire.
    void Update(const engine::FrameTime& frame) override;
    // Closes every form (isShutdown true), forgets loads, groups and kept instances.
    void Shutdown() override;

    // The node the groups are made under ("UI Form Instances").
    void SetInstanceRoot(engine::Node& root);
    engine::Node* InstanceRoot() const { return m_Root.Get(); }
    void SetTemplateInstantiator(TemplateInstantiator instantiator) {
        m_Instantiator = std::move(instantiator);
    }

    // Form logic classes by name, and by asset path for templates that name none.
    void RegisterUIFormLogic(const std::string& logicName, LogicFactory factory);
    void RegisterUIFormLogicForAsset(const std::string& assetName, const std::string& logicName);
    bool HasUIFormLogic(const std::string& logicName) const;

    // Closed instances kept for reuse (default 16) and for how long (default 60 s).
    void SetInstanceCapacity(int capacity);
    void SetInstanceExpireTime(float seconds) { m_InstanceExpireTime = seconds; }
    int PooledInstanceCount() const { return static_cast<int>(m_Pool.size()); }

    // ---- groups
    bool AddUIGroup(const std::string& groupName, int depth = 0);
    bool HasUIGroup(const std::string& groupName) const { return GetUIGroup(groupName) != nullptr; }
    UIGroup* GetUIGroup(const std::string& groupName) const;
    std::vector<UIGroup*> GetAllUIGroups() const;
    int UIGroupCount() const { return static_cast<int>(m_Groups.size()); }

    // ---- forms
    int OpenUIForm(const std::string& assetName, const std::string& groupName,
                   bool pauseCoveredUIForm = false, std::any userData = {}, int priority = 0);
    // Closes an open form, or cancels a form still loading. False when unknown.
    bool CloseUIForm(int serialId, std::any userData = {});
    bool CloseUIForm(UIForm* form, std::any userData = {});
    void CloseAllLoadedUIForms(std::any userData = {});
    void CloseAllLoadingUIForms();
    void RefocusUIForm(UIForm* form, std::any userData = {});

    bool HasUIForm(int serialId) const { return GetUIForm(serialId) != nullptr; }
    bool HasUIForm(const std::string& assetName) const { return GetUIForm(assetName) != nullptr; }
    UIForm* GetUIForm(int serialId) const;
    UIForm* GetUIForm(const std::string& assetName) const;
    std::vector<UIForm*> GetUIForms(const std::string& assetName) const;
    std::vector<UIForm*> GetAllLoadedUIForms() const;
    bool IsLoadingUIForm(int serialId) const;
    bool IsLoadingUIForm(const std::string& assetName) const;
    std::vector<int> GetAllLoadingUIFormSerialIds() const;
    // Whether the pointer names a form that is open now.
    bool IsValidUIForm(const UIForm* form) const;

private:
    struct Loading {
        std::string assetName;
        std::string groupName;
        bool pauseCovered = false;
        std::any userData;
        std::chrono::steady_clock::time_point start;
    };
    struct Pooled {
        std::unique_ptr<UIForm> form;
        double releasedAt = 0.0;
    };

    void OnTemplateLoaded(int serialId, const std::shared_ptr<Asset>& asset);
    void OnTemplateFailed(int serialId, const std::string& error);
    std::unique_ptr<UIForm> MakeForm(const std::string& assetName, const TemplateAsset& tmpl,
                                     UIGroup& group, std::string& error);
    void InternalOpen(std::unique_ptr<UIForm> form, bool isNew, int serialId, UIGroup& group,
                      bool pauseCovered, const std::any& userData, float duration);
    void InternalClose(UIForm& form, bool isShutdown, std::any userData);
    void Keep(std::unique_ptr<UIForm> form);
    std::unique_ptr<UIForm> TakeFromPool(const std::string& assetName);
    void DestroyForm(std::unique_ptr<UIForm> form);
    void PostFailure(int serialId, const Loading& loading, const std::string& error);

    ResourceComponent& m_Resources;
    EventSystem& m_Events;
    engine::NodeRef m_Root;
    TemplateInstantiator m_Instantiator;
    std::map<std::string, LogicFactory> m_LogicByName;
    std::map<std::string, std::string> m_LogicByAsset;
    std::vector<std::unique_ptr<UIGroup>> m_Groups;
    std::vector<std::unique_ptr<UIForm>> m_Open;
    std::map<int, Loading> m_Loading;
    std::set<int> m_ReleaseOnLoad;  // closed while their template was loading
    std::vector<Pooled> m_Pool;
    int m_InstanceCapacity = 16;
    float m_InstanceExpireTime = 60.0f;
    double m_Now = 0.0;
    int m_NextSerialId = 0;
};

}  // namespace framework
