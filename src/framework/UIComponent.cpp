/*
 * Turns open and close requests into form instances that pass through three stores: m_Loading for
 * requests waiting on a template, m_Open for live forms, m_Pool for closed instances awaiting
 * reuse. OpenUIForm takes a pooled instance when there is one and otherwise starts a load that
 * answers through OnTemplateLoaded or OnTemplateFailed; both roads to an open form end in
 * InternalOpen. InternalClose reverses this and hands the instance to Keep, or to DestroyForm at
 * shutdown. The instance root must be set before groups are added, and a group must exist before a
 * form opens in it.
 */
#include "framework/UIComponent.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/TemplateLoader.h"
#include "framework/CloseUIFormCompleteEventArgs.h"
#include "framework/OpenUIFormFailureEventArgs.h"
#include "framework/OpenUIFormSuccessEventArgs.h"
#include "framework/TemplateAsset.h"

namespace framework {

UIComponent::UIComponent(ResourceComponent& resources, EventSystem& events)
    : m_Resources(resources), m_Events(events) {
    m_Instantiator = [](const engine::Template& tmpl, engine::Node& parent,
                        std::string& error) -> engine::Node* {
        auto result = engine::TemplateLoader::Instantiate(tmpl, parent);
        if (!result) error = result.error;
        return result.node;
    };
}

// No form callbacks from a destructor: the game's services may be gone already. A proper
// shutdown (FrameworkCore::Shutdown) closes the forms first.
UIComponent::~UIComponent() {
    for (auto& form : m_Open) DestroyForm(std::move(form));
    for (auto& p : m_Pool) DestroyForm(std::move(p.form));
    for (const auto& g : m_Groups) {
        if (engine::Node* node = g->Node()) node->Destroy();
    }
}

// Groups are created under this node, so it has to be set before AddUIGroup. Existing groups stay
// where they are.
void UIComponent::SetInstanceRoot(engine::Node& root) {
    m_Root = root.Ref();
}

void UIComponent::RegisterUIFormLogic(const std::string& logicName, LogicFactory factory) {
    if (logicName.empty() || !factory) {
        engine::Log::Error("UI form logic registration needs a name and a factory.");
        return;
    }
    // A second registration under the same name replaces the first, but just for instances made
    // later; pooled ones keep the logic they were built with.
    m_LogicByName[logicName] = std::move(factory);
}

void UIComponent::RegisterUIFormLogicForAsset(const std::string& assetName,
                                              const std::string& logicName) {
    m_LogicByAsset[assetName] = logicName;
}

bool UIComponent::HasUIFormLogic(const std::string& logicName) const {
    return m_LogicByName.contains(logicName);
}

void UIComponent::SetInstanceCapacity(int capacity) {
    // A negative capacity counts as 0, which turns pooling off. Shrinking destroys the oldest
    // instances, which sit at the front: with five kept and a new capacity of 3, the first two go.
    m_InstanceCapacity = std::max(0, capacity);
    while (static_cast<int>(m_Pool.size()) > m_InstanceCapacity) {
        DestroyForm(std::move(m_Pool.front().form));
        m_Pool.erase(m_Pool.begin());
    }
}

// ---------------------------------------------------------------- groups

bool UIComponent::AddUIGroup(const std::string& groupName, int depth) {
    if (groupName.empty() || HasUIGroup(groupName)) {
        engine::Log::Warning("UI group '" + groupName + "' is invalid or exists already.");
        return false;
    }
    engine::Node* root = m_Root.Get();
    if (!root) {
        engine::Log::Error("Can not add UI group '" + groupName + "': no instance root is set.");
        return false;
    }
    engine::Node* node = root->CreateChild("UI Group - " + groupName);
    node->Transform().Stretch();
    m_Groups.push_back(std::make_unique<UIGroup>(groupName, depth, *node));
    // Groups draw by depth; equal depths keep the order they were added in.
    std::vector<UIGroup*> ordered = GetAllUIGroups();
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const UIGroup* a, const UIGroup* b) { return a->Depth() < b->Depth(); });
    // Moving the groups to the end in ascending depth leaves the highest depth last. With 10 and 0
    // present and 5 added, the moves run 0, 5, 10. m_Groups itself stays in the order of adding.
    for (UIGroup* g : ordered) {
        if (engine::Node* n = g->Node()) n->SetAsLastSibling();
    }
    return true;
}

UIGroup* UIComponent::GetUIGroup(const std::string& groupName) const {
    for (const auto& g : m_Groups) {
        if (g->Name() == groupName) return g.get();
    }
    return nullptr;
}

std::vector<UIGroup*> UIComponent::GetAllUIGroups() const {
    std::vector<UIGroup*> groups;
    groups.reserve(m_Groups.size());
    for (const auto& g : m_Groups) groups.push_back(g.get());
    return groups;
}

// ---------------------------------------------------------------- open

int UIComponent::OpenUIForm(const std::string& assetName, const std::string& groupName,
                            bool pauseCoveredUIForm, std::any userData, int priority) {
    // The id is taken before the first check, so a failed request still has one to match its
    // failure event with. Ids start at 1; a recycled form has 0.
    const int serialId = ++m_NextSerialId;
    Loading loading{assetName, groupName, pauseCoveredUIForm, std::move(userData),
                    std::chrono::steady_clock::now()};
    UIGroup* group = GetUIGroup(groupName);
    if (!group) {
        PostFailure(serialId, loading, "UI group '" + groupName + "' does not exist.");
        return serialId;
    }
    // A pooled instance opens inside this call, so OnOpen has already run when the caller receives
    // the id. The priority is not used and the reported duration is 0.
    if (auto pooled = TakeFromPool(assetName)) {
        InternalOpen(std::move(pooled), false, serialId, *group, pauseCoveredUIForm,
                     loading.userData, 0.0f);
        return serialId;
    }
    // Stored before the load starts, so that an answer arriving inside LoadAsset would still find
    // the entry.
    m_Loading.emplace(serialId, std::move(loading));
    LoadAssetCallbacks callbacks;
    // The serial id travels as the load's user data; any_cast has to name int exactly or it
    // throws. Both callbacks hold a plain this pointer and must not run once the component is
    // gone.
    callbacks.success = [this](const std::string&, std::shared_ptr<Asset> asset, float,
                               const std::any& user) {
        OnTemplateLoaded(std::any_cast<int>(user), asset);
    };
    callbacks.failure = [this](const std::string&, LoadResourceStatus, const std::string& error,
                               const std::any& user) {
        OnTemplateFailed(std::any_cast<int>(user), error);
    };
    m_Resources.LoadAsset(assetName, AssetType::Template, priority, std::move(callbacks), serialId);
    return serialId;
}

void UIComponent::OnTemplateLoaded(int serialId, const std::shared_ptr<Asset>& asset) {
    const auto it = m_Loading.find(serialId);
    // No entry means the request was cancelled while loading: the asset is handed back and no
    // event is sent.
    if (it == m_Loading.end() || m_ReleaseOnLoad.erase(serialId) > 0) {
        if (it != m_Loading.end()) m_Loading.erase(it);
        m_Resources.UnloadAsset(asset);
        return;
    }
    Loading loading = std::move(it->second);
    m_Loading.erase(it);
    std::string error;
    UIGroup* group = GetUIGroup(loading.groupName);
    std::unique_ptr<UIForm> form;
    if (!group) {
        error = "UI group '" + loading.groupName + "' does not exist.";
    } else {
        form = MakeForm(loading.assetName, *asset->As<TemplateAsset>(), *group, error);
    }
    // The instance holds everything it needs; the parsed template is not kept.
    m_Resources.UnloadAsset(asset);
    if (!form) {
        PostFailure(serialId, loading, error);
        return;
    }
    // Covers the load and the building of the node tree, but not OnInit or OnOpen. A request at
    // 2.0 s whose instance is ready at 2.35 s reports 0.35.
    const std::chrono::duration<float> took = std::chrono::steady_clock::now() - loading.start;
    InternalOpen(std::move(form), true, serialId, *group, loading.pauseCovered, loading.userData,
                 took.count());
}

void UIComponent::OnTemplateFailed(int serialId, const std::string& error) {
    const auto it = m_Loading.find(serialId);
    if (it == m_Loading.end()) return;
    const Loading loading = std::move(it->second);
    m_Loading.erase(it);
    if (m_ReleaseOnLoad.erase(serialId) > 0) return;
    PostFailure(serialId, loading, error);
}

std::unique_ptr<UIForm> UIComponent::MakeForm(const std::string& assetName,
                                              const TemplateAsset& tmpl, UIGroup& group,
                                              std::string& error) {
    // The template's own logic name wins, then the one registered for the asset path, then the
    // plain base class. A path registration is therefore ignored when the template names a logic
    // class.
    std::string logicName = tmpl.Logic();
    if (logicName.empty()) {
        if (const auto it = m_LogicByAsset.find(assetName); it != m_LogicByAsset.end()) {
            logicName = it->second;
        }
    }
    std::unique_ptr<UIFormLogic> logic;
    if (logicName.empty()) {
        logic = std::make_unique<UIFormLogic>();  // a plain panel without code of its own
    } else if (const auto f = m_LogicByName.find(logicName); f != m_LogicByName.end()) {
        logic = f->second();
    }
    // Reached by an unregistered name and by a factory that returned null. Checking before
    // instantiation means this failure leaves no nodes behind in the group.
    if (!logic) {
        error = "UI form '" + assetName + "' names the logic class '" + logicName +
                "', which is not registered.";
        return nullptr;
    }
    if (!m_Instantiator) {
        error = "Can not instantiate UI form '" + assetName + "': no template instantiator is set.";
        return nullptr;
    }
    engine::Node* parent = group.Node();
    if (!parent) {
        error = "The node of UI group '" + group.Name() + "' was destroyed.";
        return nullptr;
    }
    engine::Node* root = m_Instantiator(*tmpl.GetTemplate(), *parent, error);
    if (!root) {
        if (error.empty()) error = "Can not instantiate UI form '" + assetName + "'.";
        return nullptr;
    }
    // AddComponent takes ownership of the logic, so the raw pointer is saved first for the UIForm,
    // which refers to the logic without owning it.
    UIFormLogic* raw = logic.get();
    root->AddComponent(std::unique_ptr<engine::Component>(logic.release()));
    return std::make_unique<UIForm>(*root, *raw, assetName);
}

void UIComponent::InternalOpen(std::unique_ptr<UIForm> form, bool isNew, int serialId,
                               UIGroup& group, bool pauseCovered, const std::any& userData,
                               float duration) {
    UIForm& f = *form;
    // Listed before the callbacks run, so that OnInit and OnOpen can already find the form by its
    // serial id.
    m_Open.push_back(std::move(form));
    engine::Node* node = f.Handle();
    // A pooled instance may have been closed in another group; its node then has to change
    // parents.
    if (node && group.Node() && node->Parent() != group.Node()) node->SetParent(group.Node());
    if (isNew) {
        f.OnInit(serialId, group, pauseCovered, userData);
    } else {
        f.Reuse(serialId, group, pauseCovered);
    }
    group.AddUIForm(f);
    // Refresh has to follow OnOpen: the base OnOpen shows the node, which would undo the hiding
    // done by a pause delivered earlier.
    f.OnOpen(userData);
    group.Refresh();
    m_Events.Fire(this, OpenUIFormSuccessEventArgs::Create(&f, serialId, duration, userData));
}

void UIComponent::PostFailure(int serialId, const Loading& loading, const std::string& error) {
    engine::Log::Warning("Open UI form failure, asset name '" + loading.assetName +
                         "', UI group name '" + loading.groupName + "', error message '" + error +
                         "'.");
    m_Events.Fire(
        this, OpenUIFormFailureEventArgs::Create(serialId, loading.assetName, loading.groupName,
                                                 loading.pauseCovered, error, loading.userData));
}

// ---------------------------------------------------------------- close

bool UIComponent::CloseUIForm(int serialId, std::any userData) {
    // Cancelling just forgets the request. The load itself goes on, its answer finds no entry in
    // m_Loading, no close event is sent and userData is dropped.
    if (m_Loading.contains(serialId)) {
        m_ReleaseOnLoad.insert(serialId);
        m_Loading.erase(serialId);
        return true;
    }
    UIForm* form = GetUIForm(serialId);
    if (!form) {
        engine::Log::Warning("Can not find UI form '" + std::to_string(serialId) + "'.");
        return false;
    }
    InternalClose(*form, false, std::move(userData));
    return true;
}

bool UIComponent::CloseUIForm(UIForm* form, std::any userData) {
    if (!IsValidUIForm(form)) {
        engine::Log::Warning("Can not close a UI form that is not open.");
        return false;
    }
    InternalClose(*form, false, std::move(userData));
    return true;
}

// Takes the form out of its group, tells the logic, then moves ownership out of m_Open. At
// shutdown the close event is skipped and the instance is destroyed, not pooled.
void UIComponent::InternalClose(UIForm& form, bool isShutdown, std::any userData) {
    UIGroup* group = form.GetUIGroup();
    const int serialId = form.SerialId();
    const std::string assetName = form.UIFormAssetName();
    const std::string groupName = group ? group->Name() : std::string();
    if (group) group->RemoveUIForm(form);
    form.OnClose(isShutdown, userData);
    if (group) group->Refresh();
    auto it = std::find_if(m_Open.begin(), m_Open.end(),
                           [&form](const std::unique_ptr<UIForm>& f) { return f.get() == &form; });
    // A nested call from one of the callbacks above may have closed the form already; that call
    // has then done the rest.
    if (it == m_Open.end()) return;
    std::unique_ptr<UIForm> owned = std::move(*it);
    // Off the list before OnRecycle, so IsValidUIForm and CloseUIForm no longer accept the form
    // while it is being recycled.
    m_Open.erase(it);
    if (!isShutdown) {
        m_Events.Fire(this, CloseUIFormCompleteEventArgs::Create(serialId, assetName, groupName,
                                                                 std::move(userData)));
    }
    owned->OnRecycle();
    if (isShutdown) {
        DestroyForm(std::move(owned));
    } else {
        Keep(std::move(owned));
    }
}

void UIComponent::CloseAllLoadedUIForms(std::any userData) {
    // Top forms first, so each group unwinds the way it was built.
    while (!m_Open.empty()) {
        // Read afresh on each pass, because callbacks may change the list. A form that OnClose
        // opens from the pool is closed as well.
        UIForm* form = m_Open.back().get();
        InternalClose(*form, false, userData);
    }
}

void UIComponent::CloseAllLoadingUIForms() {
    for (const auto& [serialId, loading] : m_Loading) m_ReleaseOnLoad.insert(serialId);
    m_Loading.clear();
}

void UIComponent::RefocusUIForm(UIForm* form, std::any userData) {
    if (!IsValidUIForm(form) || !form->GetUIGroup()) return;
    UIGroup& group = *form->GetUIGroup();
    // OnRefocus comes last, after the group was refreshed. m_Open keeps its opening order, so
    // CloseAllLoadedUIForms does not follow the new focus.
    group.RefocusUIForm(*form);
    group.Refresh();
    form->OnRefocus(userData);
}

// ---------------------------------------------------------------- lookups

UIForm* UIComponent::GetUIForm(int serialId) const {
    for (const auto& f : m_Open) {
        if (f->SerialId() == serialId) return f.get();
    }
    return nullptr;
}

UIForm* UIComponent::GetUIForm(const std::string& assetName) const {
    for (const auto& g : m_Groups) {
        if (UIForm* f = g->GetUIForm(assetName)) return f;
    }
    return nullptr;
}

std::vector<UIForm*> UIComponent::GetUIForms(const std::string& assetName) const {
    std::vector<UIForm*> forms;
    for (const auto& g : m_Groups) {
        for (UIForm* f : g->GetUIForms(assetName)) forms.push_back(f);
    }
    return forms;
}

std::vector<UIForm*> UIComponent::GetAllLoadedUIForms() const {
    std::vector<UIForm*> forms;
    forms.reserve(m_Open.size());
    for (const auto& f : m_Open) forms.push_back(f.get());
    return forms;
}

bool UIComponent::IsLoadingUIForm(int serialId) const {
    return m_Loading.contains(serialId);
}

bool UIComponent::IsLoadingUIForm(const std::string& assetName) const {
    for (const auto& [serialId, loading] : m_Loading) {
        if (loading.assetName == assetName) return true;
    }
    return false;
}

std::vector<int> UIComponent::GetAllLoadingUIFormSerialIds() const {
    std::vector<int> ids;
    for (const auto& [serialId, loading] : m_Loading) ids.push_back(serialId);
    return ids;
}

// Compares addresses without reading through the pointer, so one left from a destroyed form may be
// passed. A pooled instance opened again matches its old pointer; the serial id tells the two
// openings apart.
bool UIComponent::IsValidUIForm(const UIForm* form) const {
    if (!form) return false;
    return std::any_of(m_Open.begin(), m_Open.end(),
                       [form](const std::unique_ptr<UIForm>& f) { return f.get() == form; });
}

// ---------------------------------------------------------------- instances

void UIComponent::Keep(std::unique_ptr<UIForm> form) {
    if (m_InstanceCapacity <= 0 || !form->Handle()) {
        DestroyForm(std::move(form));
        return;
    }
    if (engine::Node* node = form->Handle()) node->SetActive(false);
    // Entries are appended as they are released, so the front is the oldest. With capacity 2 and
    // A, B kept, releasing C destroys A and leaves B, C.
    if (static_cast<int>(m_Pool.size()) >= m_InstanceCapacity) {
        DestroyForm(std::move(m_Pool.front().form));
        m_Pool.erase(m_Pool.begin());
    }
    m_Pool.push_back({std::move(form), m_Now});
}

std::unique_ptr<UIForm> UIComponent::TakeFromPool(const std::string& assetName) {
    // Takes the longest-kept match, whichever group it was closed in; InternalOpen moves it to the
    // requested one.
    for (auto it = m_Pool.begin(); it != m_Pool.end(); ++it) {
        if (it->form->UIFormAssetName() != assetName) continue;
        if (!it->form->Handle()) continue;  // destroyed from outside; dropped on expiry
        std::unique_ptr<UIForm> form = std::move(it->form);
        m_Pool.erase(it);
        return form;
    }
    return nullptr;
}

// Makes no logic callbacks; InternalClose has run OnClose and OnRecycle before it comes here. The
// UIForm is freed on return.
void UIComponent::DestroyForm(std::unique_ptr<UIForm> form) {
    if (!form) return;
    if (engine::Node* node = form->Handle()) node->Destroy();
}

void UIComponent::Update(const engine::FrameTime& frame) {
    // Unscaled time keeps expiry independent of the game's time scale. It is set before the groups
    // update, so a form closed from OnUpdate is stamped with this frame's time.
    m_Now = frame.unscaledTime;
    for (const auto& g : m_Groups) g->Update(frame.deltaTime, frame.unscaledDeltaTime);
    if (m_Pool.empty()) return;
    for (std::size_t i = 0; i < m_Pool.size();) {
        Pooled& p = m_Pool[i];
        // With the default 60 s, an instance released at 100.0 stays at 159.9 and is destroyed at
        // 160.0. One whose node is gone is dropped without waiting.
        if (p.form->Handle() && m_Now - p.releasedAt < m_InstanceExpireTime) {
            ++i;
            continue;
        }
        DestroyForm(std::move(p.form));
        // The index is not advanced, because erasing moves the next entry into this slot.
        m_Pool.erase(m_Pool.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Forms close while their groups still exist, since InternalClose calls into the group. Dropping
// the load entries makes late templates go back unopened. The instance root is left alone, as it
// came from outside.
void UIComponent::Shutdown() {
    while (!m_Open.empty()) InternalClose(*m_Open.back(), true, {});
    for (auto& p : m_Pool) DestroyForm(std::move(p.form));
    m_Pool.clear();
    CloseAllLoadingUIForms();
    for (const auto& g : m_Groups) {
        if (engine::Node* node = g->Node()) node->Destroy();
    }
    m_Groups.clear();
}

}  // namespace framework
