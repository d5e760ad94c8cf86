/*
 * Finds or creates the row component on a list item, looks up the widgets it draws with, and
 * repaints them for one language. Of is the way in: the first call on an item adds the component
 * and binds it, later calls return the same one. Show can then run again on the same item, because
 * it sets each property for both the current and the other state.
 */
#include "game/home/LanguageCellNode.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/app/QKDebug.h"
#include "game/ui/UIUtils.h"

namespace game {
namespace {

// The name on the orange row reads white, on the cream rows in the dialogs' brown.
const engine::Color kCurrentTitle = engine::Color::FromBytes(0xFF, 0xFF, 0xFF, 0xFF);
const engine::Color kCurrentOutline = engine::Color::FromBytes(0x9A, 0x45, 0x12, 0xFF);
const engine::Color kOtherTitle = engine::Color::FromBytes(0x8A, 0x4A, 0x1C, 0xFF);

// Null when either the path or the component is missing, so callers test one pointer.
template <typename T>
T* Find(engine::Node& root, const char* path) {
    engine::Node* node = root.Find(path);
    return node != nullptr ? node->GetComponent<T>() : nullptr;
}

}  // namespace

LanguageCellNode& LanguageCellNode::Of(engine::Node& item) {
    if (auto* cell = item.GetComponent<LanguageCellNode>()) return *cell;
    auto* cell = item.AddComponent<LanguageCellNode>();
    cell->Bind();
    return *cell;
}

void LanguageCellNode::Bind() {
    engine::Node& node = GetNode();
    Bg = node.GetComponent<engine::Image>();
    Btn = node.GetComponent<engine::Button>();
    Icon = Find<engine::Image>(node, "Icon");
    Title = Find<engine::Text>(node, "Title");
    // A missing widget is only logged; its pointer stays null and Show skips that part.
    if (!Bg || !Btn || !Icon || !Title) {
        QKDebug::LogError("LanguageCell '" + node.Name() +
                          "' needs an Image and a Button, an 'Icon' image and a 'Title' text");
    }
}

void LanguageCellNode::Show(const std::string& title, bool current) {
    m_Current = current;
    if (Bg) UIUtils::ReplaceImageAtlasInModules(Bg, current ? CurrentSprite : OtherSprite, false);
    if (Icon) Icon->GetNode().SetActive(current);
    if (!Title) return;
    Title->SetText(title);
    Title->SetColor(current ? kCurrentTitle : kOtherTitle);
    Title->SetOutline(current, kCurrentOutline, {3, -3});
}

}  // namespace game
