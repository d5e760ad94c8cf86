/*
 * Builds the resource update screen from a template and then drives its progress bar, description
 * and changing tips. Create must come first: it instantiates the template, attaches the form and
 * binds the parts that the other methods use. After that, SetProgress is called from outside with
 * each new state, while Update replaces the tip on a timer of its own.
 */
#include "game/app/UpdateResourceForm.h"

#include <algorithm>

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/TemplateLoader.h"
#include "engine/Text.h"
#include "framework/LocalizationComponent.h"
#include "framework/ResourceComponent.h"
#include "game/app/GameEntry.h"
#include "game/data/AssetUtility.h"
#include "game/gameplay/GameService.h"

namespace game {

std::string UpdateResourceForm::TemplateAsset() {
    return AssetUtility::GetUIFormAsset(AssetName, "", "Modules");
}

// Returns null after logging the reason when a step fails, so callers must test the result.
UpdateResourceForm* UpdateResourceForm::Create() {
    engine::Node* parent = GameEntry::UIRoot();
    if (parent == nullptr || !GameEntry::HasCore()) {
        engine::Log::Error("UpdateResourceForm: no form root to show the update screen in.");
        return nullptr;
    }
    const std::string asset = TemplateAsset();
    const auto file = GameEntry::Resource().ResolveAsset(asset);
    if (!file) {
        engine::Log::Error("UpdateResourceForm: the built-in template '" + asset + "' is missing.");
        return nullptr;
    }
    engine::TemplateLoader::Result built =
        engine::TemplateLoader::InstantiateFile(file->string(), *parent);
    if (!built) {
        engine::Log::Error("UpdateResourceForm: the built-in template '" + asset +
                           "' is unusable: " + built.error);
        return nullptr;
    }
    engine::Node* node = built.node;
    node->SetName(AssetName);
    auto* form = node->AddComponent<UpdateResourceForm>();
    if (!form->BindParts()) {
        engine::Log::Error("UpdateResourceForm: the built-in template '" + asset +
                           "' lacks a part of the screen.");
        // Unlike at the earlier exits, a node is in hand here; destroying it keeps a half-bound
        // form from staying on screen.
        node->Destroy();
        return nullptr;
    }
    engine::RectTransform& rect = node->Transform();
    rect.Stretch();
    rect.SetAnchoredPosition({0, 0});
    rect.SetLocalScale({1, 1});
    node->SetAsLastSibling();
    form->RefreshTips();
    return form;
}

// The paths must match the node names in the template. A missing node and a node without the
// expected component both leave a null pointer and fail the binding. SetProgress, Progress and
// Description use these pointers unchecked and so rely on a true result here.
bool UpdateResourceForm::BindParts() {
    engine::Node& root = GetNode();
    engine::Node* description = root.Find("DescriptionText");
    engine::Node* fill = root.Find("ProgressSlider/Fill");
    engine::Node* tips = root.Find("TipsPanel/Tips");
    m_DescriptionText =
        description != nullptr ? description->GetComponent<engine::Text>() : nullptr;
    m_ProgressSlider = fill != nullptr ? fill->GetComponent<engine::Image>() : nullptr;
    Tips = tips != nullptr ? tips->GetComponent<engine::Text>() : nullptr;
    return m_DescriptionText != nullptr && m_ProgressSlider != nullptr && Tips != nullptr;
}

void UpdateResourceForm::RefreshTips() {
    if (Tips == nullptr || !GameEntry::HasLocalization()) return;
    // The service supplies a text key, which is localized here; without localization the tip
    // already shown stays.
    Tips->SetText(GameEntry::Localization().GetString(GameService::Instance().GetTipsStr()));
}

void UpdateResourceForm::Update(const engine::FrameTime& time) {
    // Unscaled time keeps the tips changing when game time is slowed or stopped. The reset drops
    // any excess over the interval, so one long frame brings one new tip, not several.
    tipsCD += time.unscaledDeltaTime;
    if (tipsCD < TipsInterval) return;
    tipsCD = 0.0f;
    RefreshTips();
}

void UpdateResourceForm::SetProgress(float progress, const std::string& description) {
    engine::Node& text = m_DescriptionText->GetNode();
    // The text node's state stands for both parts: the bar is switched on only when the text was
    // found inactive.
    if (!text.ActiveSelf()) {
        text.SetActive(true);
        if (engine::Node* bar = GetNode().Find("ProgressSlider")) bar->SetActive(true);
    }
    // Out-of-range input is limited, so 1.2 fills the bar to 1, and Progress() then reports the
    // limited value rather than the one passed in.
    m_ProgressSlider->SetFillAmount(std::clamp(progress, 0.0f, 1.0f));
    m_DescriptionText->SetText(description);
}

float UpdateResourceForm::Progress() const {
    return m_ProgressSlider->FillAmount();
}

std::string UpdateResourceForm::Description() const {
    return m_DescriptionText->GetText();
}

}  // namespace game
