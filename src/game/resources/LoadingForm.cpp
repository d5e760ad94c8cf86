/*
 * Instantiates the loading screen's template, looks up the nodes the logic needs and only then
 * adds a LoadingLayer holding them, so a template that doesn't bind never gets a layer. The root
 * is remembered in a shared NodeRef, through which Current finds the layer later.
 */
#include "game/resources/LoadingForm.h"

#include "engine/Canvas.h"
#include "engine/FormBinding.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeRef.h"
#include "engine/TemplateLoader.h"
#include "engine/Text.h"
#include "game/data/AssetUtility.h"
#include "game/resources/LoadingLayer.h"

namespace game {
namespace {

// Being a local static, the reference is created on first use and then shared by Create and
// Current.
engine::NodeRef& CurrentNode() {
    static engine::NodeRef node;
    return node;
}

}  // namespace

std::string LoadingForm::AssetPath() {
    return AssetUtility::GetUIFormAsset(AssetName, "", "Modules");
}

LoadingLayer* LoadingForm::Create(engine::Node& parent, const std::filesystem::path& resourceDir) {
    const auto built =
        engine::TemplateLoader::InstantiateFile((resourceDir / AssetPath()).string(), parent);
    if (!built) {
        engine::Log::Error("The loading screen's template '" + AssetPath() +
                           "' is unusable: " + built.error);
        return nullptr;
    }
    engine::Node& root = *built.node;
    engine::FormBinding bind(root);
    auto* tipText = bind.Get<engine::Text>("TipText");
    auto* tips = bind.Get<engine::Text>("TipsPanel/Tips");
    auto* versionText = bind.Get<engine::Text>("VersionText");
    engine::Node* loadNode = bind.GetNode("LoadNode");
    auto* loadSlider = bind.Get<engine::Image>("LoadNode/Fill");
    // One test covers all the lookups above, so no bound pointer is used before it.
    if (!bind.Ok()) {
        engine::Log::Error("The loading screen's template '" + AssetPath() +
                           "' does not bind: " + bind.Error());
        // The nodes already hang under `parent` at this point and have to be taken out again.
        root.Destroy();
        return nullptr;
    }
    auto* layer = root.AddComponent<LoadingLayer>();
    layer->TipText = tipText;
    layer->Tips = tips;
    layer->VersionText = versionText;
    layer->LoadNode = loadNode;
    layer->LoadSlider = loadSlider;
    layer->Canvas = root.GetComponent<engine::Canvas>();
    // LoadingLayer sets its drawing order through this canvas, so a template root without one is
    // given one.
    if (layer->Canvas == nullptr) layer->Canvas = root.AddComponent<engine::Canvas>();
    // A further call to Create replaces the reference, and Current then answers with the newer
    // screen.
    CurrentNode() = root.Ref();
    return layer;
}

LoadingLayer* LoadingForm::Current() {
    engine::Node* node = CurrentNode().Get();
    return node != nullptr ? node->GetComponent<LoadingLayer>() : nullptr;
}

}  // namespace game
