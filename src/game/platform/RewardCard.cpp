/*
 * Builds, fills and queries the card that stands in for a rewarded video. Create makes the node
 * tree and leaves it inactive, and Fill writes the texts by node path, so the names given in
 * Create must match the paths used in Fill and in CollectKeys. While the card is active, the keys
 * press the same button that a tap does. The resource and localization systems are optional:
 * without them the images stay plain and the labels show their dictionary keys.
 */
#include "game/platform/RewardCard.h"

#include <cstdint>

#include "engine/App.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "framework/LocalizationComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntryBase.h"
#include "game/ui/UIUtils.h"

namespace game {
namespace {

using engine::Color;

// Pins the node to its parent's centre, so `pos` is measured from there and `size` does not depend
// on the parent's size.
engine::Node* Centred(engine::Node& parent, const std::string& name, engine::Vec2 pos,
                      engine::Vec2 size) {
    engine::Node* node = parent.CreateChild(name);
    auto& t = node->Transform();
    t.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    t.SetAnchoredPosition(pos);
    t.SetSizeDelta(size);
    return node;
}

engine::Text* Label(engine::Node& node, int size, Color color) {
    auto* text = node.AddComponent<engine::Text>();
    text->SetFont("Bold");
    text->SetFontSize(size);
    text->SetColor(color);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    // `size` is the upper limit; a long translation may shrink down to 24 to fit its box.
    text->SetBestFit(true, 24, size);
    text->SetRaycastTarget(false);
    return text;
}

void Sprite(engine::Node& node, const char* path, bool sliced) {
    auto* image = node.AddComponent<engine::Image>();
    if (sliced) image->SetType(engine::ImageType::Sliced);
    // Without the resource system (a run without the game's UI) the card stays plain.
    if (GameEntryBase::HasResource())
        UIUtils::ReplaceImageAtlasInModules(image, std::string_view(path));
}

std::string Localized(const std::string& key) {
    if (!GameEntryBase::HasLocalization()) return key;
    return GameEntryBase::Localization().GetString(key);
}

// Enter or Escape collects, as the card's one button does; from the frame after the card
// showed, so the key that asked for the reward is not also its answer.
class CollectKeys : public engine::Component {
protected:
    void OnEnable() override {
        // Without a running app the stored number stays as it was, 0 at first.
        if (engine::App* app = engine::App::Current()) m_ShownFrame = app->Time().FrameCount();
    }
    void Update(const engine::FrameTime& time) override {
        // For a card shown in frame 100 this holds back frame 100 and lets frame 101 through.
        if (time.frameCount <= m_ShownFrame) return;
        const engine::Input& input = engine::Input::Current();
        if (!input.EnterPressed() && !input.GetKeyDown(engine::Key::Escape)) return;
        engine::Node* node = GetNode().Find("Panel/CollectBtn");
        if (auto* button = node != nullptr ? node->GetComponent<engine::Button>() : nullptr)
            button->Press();
    }

private:
    std::uint64_t m_ShownFrame = 0;
};

}  // namespace

bool RewardCard::Showing(const engine::Node& layer) {
    const engine::Node* card = layer.FindChild(NodeName);
    // A card that is itself active but sits under an inactive layer does not count as showing.
    return card != nullptr && card->ActiveInHierarchy();
}

engine::Node* RewardCard::Create(engine::Node& layer) {
    engine::Node* card = layer.CreateChild(NodeName);
    auto& t = card->Transform();
    t.SetAnchors({0, 0}, {1, 1});
    t.SetOffsetMin({0, 0});
    t.SetOffsetMax({0, 0});
    // The dim is a raycast target, so taps never reach the game behind the card.
    card->AddComponent<engine::Image>()->SetColor(Color::FromBytes(10, 12, 24, 170));

    engine::Node* panel = Centred(*card, "Panel", {0, 0}, {880, 620});
    Sprite(*panel, "Common/ui_Common_panel_1", true);
    // With a centred pivot the ribbon covers 195 to 345, so it stands 35 above the panel's top
    // edge at 310.
    engine::Node* ribbon = Centred(*panel, "Ribbon", {0, 270}, {760, 150});
    Sprite(*ribbon, "Common/ui_Common_ribbon", true);
    Label(*Centred(*panel, "Title", {0, 280}, {620, 90}), 56, Color::White())
        ->SetOutline(true, Color::FromBytes(120, 60, 20), {2, -2});
    engine::Node* gift = Centred(*panel, "Icon", {0, 110}, {150, 150});
    Sprite(*gift, "Common/ui_Common_star_1", false);
    engine::Text* line =
        Label(*Centred(*panel, "Text", {0, -50}, {760, 170}), 44, Color::FromBytes(92, 64, 48));
    line->SetHorizontalOverflow(engine::HorizontalWrapMode::Wrap);
    engine::Node* collect = Centred(*panel, "CollectBtn", {0, -215}, {420, 140});
    Sprite(*collect, "Common/ui_Common_btn_1", true);
    collect->AddComponent<engine::Button>();
    Label(*Centred(*collect, "Text", {0, 6}, {360, 100}), 52, Color::White())
        ->SetOutline(true, Color::FromBytes(40, 110, 40), {2, -2});

    auto* canvas = card->AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    // One above SimulatedAdViews::kSortingOrder (30000), so the card also draws over the simulated
    // ads. Raising that constant means raising this number too.
    canvas->SetSortingOrder(30001);
    // The component has to sit on the card's root, because its path to the button starts at
    // "Panel".
    card->AddComponent<CollectKeys>();
    card->SetActive(false);
    return card;
}

// Placements without a line of their own get the general one, so the result is never null. The
// pointers refer to string literals and stay valid.
const char* RewardCard::TextKey(const std::string& placeId) {
    if (placeId == Constant::AD::sp_001) return "RewardHintKey";
    if (placeId == Constant::AD::sp_002) return "RewardReviveKey";
    if (placeId == Constant::AD::sp_004) return "RewardAlbumKey";
    return "RewardOtherKey";
}

// The texts are looked up on each call, so filling the card before it is shown picks up the
// current language. A missing node or Text component is skipped.
void RewardCard::Fill(engine::Node& card, const std::string& placeId) {
    const auto set = [&](const char* path, const std::string& key) {
        engine::Node* node = card.Find(path);
        if (node == nullptr) return;
        if (auto* text = node->GetComponent<engine::Text>()) text->SetText(Localized(key));
    };
    set("Panel/Title", "RewardTitleKey");
    set("Panel/Text", TextKey(placeId));
    set("Panel/CollectBtn/Text", "RewardCollectKey");
}

}  // namespace game
