/*
 * Builds the node trees for simulated ads: a layer with a high sorting order, banner strips and a
 * full-screen panel. Banner and panel are returned inactive, and showing them is left to the
 * caller. Their contents hang under a child named "Node", and SetText reaches the labels by paths
 * such as "Node/Text", so a node renamed here makes such a call do nothing, without an error.
 */
#include "game/platform/SimulatedAdViews.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;

// Anchors in the parent's corners with zero offsets make the node cover its parent and follow its
// size.
void Stretch(engine::Node& node) {
    auto& t = node.Transform();
    t.SetAnchors({0, 0}, {1, 1});
    t.SetOffsetMin({0, 0});
    t.SetOffsetMax({0, 0});
}

// The new node has no placement yet, so each caller must stretch or position it afterwards.
engine::Text* AddLabel(engine::Node& parent, const std::string& name, int size, Color color) {
    engine::Node* node = parent.CreateChild(name);
    auto* text = node->AddComponent<engine::Text>();
    text->SetFontSize(size);
    text->SetColor(color);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    return text;
}

void OnTop(engine::Node& view) {
    auto* canvas = view.AddComponent<engine::Canvas>();
    // The canvas takes part in sorting with its own order only when the override is on.
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(SimulatedAdViews::kSortingOrder);
}

}  // namespace

engine::Node* SimulatedAdViews::CreateLayer(engine::Node& uiRoot) {
    engine::Node* layer = uiRoot.CreateChild(kLayerName);
    Stretch(*layer);
    OnTop(*layer);
    return layer;
}

engine::Node* SimulatedAdViews::CreateBanner(engine::Node& parent, const std::string& name,
                                             bool top) {
    engine::Node* view = parent.CreateChild(name);
    auto& t = view->Transform();
    // The same value serves as anchor and pivot height, so the strip grows inwards from its screen
    // edge. At the bottom (0) it covers 0 to 168; at the top (1) it hangs 168 down.
    const float edge = top ? 1.0f : 0.0f;
    t.SetAnchors({0, edge}, {1, edge});
    t.SetPivot({0.5f, edge});
    t.SetAnchoredPosition({0, 0});
    t.SetSizeDelta({0, kBannerHeight});
    view->AddComponent<engine::Image>()->SetColor(Color::FromBytes(38, 42, 56));

    engine::Node* inner = view->CreateChild("Node");
    Stretch(*inner);
    auto* stripe = inner->CreateChild("Stripe");
    // The stripe takes the opposite edge, the one facing the game: height 0 for a top banner, 1
    // for a bottom one. Its width comes from the anchors, hence the 0 in the size.
    stripe->Transform().SetAnchors({0, top ? 0.0f : 1.0f}, {1, top ? 0.0f : 1.0f});
    stripe->Transform().SetSizeDelta({0, 6});
    stripe->AddComponent<engine::Image>()->SetColor(Color::FromBytes(255, 196, 64));

    engine::Node* badge = inner->CreateChild("Badge");
    badge->Transform().SetAnchors({0, 0.5f}, {0, 0.5f});
    // With a centred pivot the badge covers 35 to 145 from the strip's left edge.
    badge->Transform().SetAnchoredPosition({90, 0});
    badge->Transform().SetSizeDelta({110, 64});
    badge->AddComponent<engine::Image>()->SetColor(Color::FromBytes(255, 196, 64));
    engine::Text* badgeLabel = AddLabel(*badge, "Label", 36, Color::FromBytes(38, 42, 56));
    badgeLabel->SetText("AD");
    Stretch(badgeLabel->GetNode());

    engine::Text* label = AddLabel(*inner, "Text", 44, Color::White());
    // The label spans the whole strip, so its text is centred on the strip and not on the space
    // beside the badge.
    Stretch(label->GetNode());
    view->SetActive(false);
    return view;
}

engine::Node* SimulatedAdViews::CreateVideo(engine::Node& parent) {
    engine::Node* view = parent.CreateChild("VideoNode");
    Stretch(*view);
    // Opaque enough to read as an ad, and a raycast target so taps never reach the game.
    view->AddComponent<engine::Image>()->SetColor(Color::FromBytes(14, 16, 26, 240));

    engine::Node* inner = view->CreateChild("Node");
    Stretch(*inner);

    // The card is only a background: texts and button are its siblings, created later so that they
    // draw over it, and are placed from the panel's centre. The card reaches from -280 to 280, and
    // the button, 110 high at -190, ends at -245, which is 35 above the lower edge.
    engine::Node* card = inner->CreateChild("Card");
    card->Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    card->Transform().SetSizeDelta({860, 560});
    card->AddComponent<engine::Image>()->SetColor(Color::FromBytes(52, 58, 84));

    engine::Text* title = AddLabel(*inner, "Text", 64, Color::White());
    title->GetNode().Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    title->GetNode().Transform().SetAnchoredPosition({0, 150});
    title->GetNode().Transform().SetSizeDelta({800, 100});

    engine::Text* caption = AddLabel(*inner, "Caption", 40, Color::FromBytes(200, 205, 225));
    caption->SetText("Simulated advertisement");
    caption->GetNode().Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    caption->GetNode().Transform().SetAnchoredPosition({0, 50});
    caption->GetNode().Transform().SetSizeDelta({800, 70});

    // The countdown starts without text, as the title does; both are filled later through their
    // paths.
    engine::Text* countdown = AddLabel(*inner, "Countdown", 48, Color::FromBytes(255, 196, 64));
    countdown->GetNode().Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    countdown->GetNode().Transform().SetAnchoredPosition({0, -50});
    countdown->GetNode().Transform().SetSizeDelta({800, 80});

    engine::Node* close = inner->CreateChild("CloseButton");
    close->Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    close->Transform().SetAnchoredPosition({0, -190});
    close->Transform().SetSizeDelta({360, 110});
    close->AddComponent<engine::Image>()->SetColor(Color::FromBytes(255, 196, 64));
    // No click action is attached here, so the owner of the view has to add one.
    close->AddComponent<engine::Button>();
    engine::Text* closeLabel = AddLabel(*close, "Text", 46, Color::FromBytes(38, 42, 56));
    closeLabel->SetText("Close");
    Stretch(closeLabel->GetNode());

    view->SetActive(false);
    return view;
}

// A wrong path, or a node without a Text component, leaves the view unchanged and is not reported.
void SimulatedAdViews::SetText(engine::Node& view, const std::string& path,
                               const std::string& text) {
    engine::Node* node = view.Find(path);
    if (node == nullptr) return;
    if (auto* label = node->GetComponent<engine::Text>()) label->SetText(text);
}

}  // namespace game
