/*
 * Keeps one shared waiting state and mirrors it onto whichever overlay node is attached. Show()
 * records the state, and Apply() pushes it to the node if there is one, so waits and overlay
 * creation may come in either order. Create() builds the node from a template or from BuildPlain()
 * and hands it to Attach(), which adds the component and asks for the spinner frames. While the
 * node is active, Update() advances the spinner and counts toward the cut-off.
 */
#include "game/resources/LoadingWaitForm.h"

#include <string>

#include "engine/AtlasCache.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/SpriteAtlas.h"
#include "engine/TemplateLoader.h"
#include "game/data/AssetUtility.h"

namespace game {
namespace {

constexpr const char* kIconAtlas = "Common";
constexpr const char* kIconSprite = "ui_Common_spinner_";

}  // namespace

void LoadingWaitForm::Show(bool isShow) {
    if (isShow) s_ShownFor = 0.0f;  // every wait gets its full time
    // A repeated Show(true) ends here: the clock has been reset above, but the node is not raised
    // again.
    if (s_Showing == isShow) return;
    s_Showing = isShow;
    Apply();
}

LoadingWaitForm* LoadingWaitForm::Current() {
    engine::Node* overlay = s_Overlay.Get();
    return overlay != nullptr ? overlay->GetComponent<LoadingWaitForm>() : nullptr;
}

void LoadingWaitForm::Attach(engine::Node* overlay) {
    s_Overlay = overlay != nullptr ? overlay->Ref() : engine::NodeRef();
    // A node that already has the component keeps its icon and frames; attaching it again only
    // renews the reference.
    if (overlay != nullptr && overlay->GetComponent<LoadingWaitForm>() == nullptr) {
        auto* form = overlay->AddComponent<LoadingWaitForm>();
        if (engine::Node* icon = overlay->Find("Panel/Icon"))
            form->Icon = icon->GetComponent<engine::Image>();
        // The frames are there before the first wait.
        form->LoadIcons();
    }
    // Needed for a wait that began before the overlay existed: Create() hides the node first, and
    // this call shows it again if s_Showing is set.
    Apply();
}

void LoadingWaitForm::Apply() {
    engine::Node* overlay = s_Overlay.Get();
    if (overlay == nullptr) return;
    overlay->SetActive(s_Showing);
    if (s_Showing) overlay->SetAsLastSibling();
}

engine::Node* LoadingWaitForm::Create(engine::Node& parent,
                                      const std::filesystem::path& resourceDir) {
    const std::string asset = AssetUtility::GetUIFormAsset(AssetName, "", "Modules");
    engine::Node* overlay =
        engine::TemplateLoader::InstantiateFile((resourceDir / asset).string(), parent).node;
    if (overlay == nullptr) {
        engine::Log::Error("The waiting overlay's template '" + asset +
                           "' is unusable; a plain overlay stands in.");
        overlay = BuildPlain(parent);
    }
    overlay->SetName(AssetName);
    // The overlay draws above every form group wherever its template puts it.
    auto* canvas = overlay->GetComponent<engine::Canvas>();
    if (canvas == nullptr) canvas = overlay->AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(SortingOrder);
    overlay->SetActive(false);
    Attach(overlay);
    return overlay;
}

engine::Node* LoadingWaitForm::BuildPlain(engine::Node& parent) {
    engine::Node* overlay = parent.CreateChild(AssetName);
    overlay->Transform().Stretch();
    auto* dim = overlay->AddComponent<engine::Image>();
    dim->SetColor(engine::Color(0.05f, 0.07f, 0.12f, 0.55f));
    dim->SetRaycastTarget(true);  // swallows taps while something is awaited
    // Attach() looks the spinner up by the path "Panel/Icon", so these two names must stay as they
    // are.
    engine::Node* panel = overlay->CreateChild("Panel");
    panel->Transform().SetSizeDelta({220, 220});
    engine::Node* icon = panel->CreateChild("Icon");
    icon->Transform().SetSizeDelta({160, 160});
    icon->AddComponent<engine::Image>()->SetRaycastTarget(false);
    return overlay;
}

void LoadingWaitForm::Awake() {
    LoadIcons();
}

void LoadingWaitForm::LoadIcons() {
    if (!Icons.empty()) return;
    // The atlas may arrive after the overlay is gone.
    engine::AtlasCache::Request(
        kIconAtlas, [this, token = GetNode().Ref()](std::shared_ptr<engine::SpriteAtlas> atlas) {
            // The token is tested first because `this` may no longer be valid once the node is
            // gone. The last test lets a second request, from Awake() or Attach(), finish without
            // adding the frames twice.
            if (!token || atlas == nullptr || !Icons.empty()) return;
            // Sprite names count from 1 and the vector from 0, so frame 12 lands in Icons[11].
            for (int i = 1; i <= FrameCount; ++i) {
                auto sprite = atlas->GetSprite(kIconSprite + std::to_string(i));
                if (sprite == nullptr) {
                    engine::Log::Warning("The waiting overlay's atlas has no spinner frame " +
                                         std::to_string(i));
                    // All frames or none: an empty list also lets a later LoadIcons() ask again.
                    Icons.clear();
                    return;
                }
                Icons.push_back(std::move(sprite));
            }
        });
}

void LoadingWaitForm::Update(const engine::FrameTime& time) {
    // Real time: the spinner turns and the safety clock runs while the game clock stands.
    s_ShownFor += time.unscaledDeltaTime;
    if (s_ShownFor >= SafetyTimeout) {
        engine::Log::Warning(
            "The waiting overlay was up for 30 s with nothing ending the wait; it is hidden.");
        Show(false);
        return;
    }
    mChangeCD += time.unscaledDeltaTime;
    if (mChangeCD < FrameInterval) return;
    // Starting from zero limits the spinner to one frame per update, so a 0.1 s hitch still moves
    // it a single step.
    mChangeCD = 0.0f;
    NextFrame();
}

void LoadingWaitForm::NextFrame() {
    // Until the atlas has arrived Icons is empty and the image keeps its sprite, while the index
    // goes on turning 0 to 11 and back to 0.
    if (Icon != nullptr && mIndex < static_cast<int>(Icons.size()))
        Icon->SetSprite(Icons[static_cast<std::size_t>(mIndex)]);
    mIndex = mIndex >= FrameCount - 1 ? 0 : mIndex + 1;
}

}  // namespace game
