/*
 * Gives the engine's component factory a builder for each template type name, then lets the
 * gameplay, scroll list and widget groups add theirs.
 */
#include "game/ui/GameComponents.h"

#include "engine/ComponentFactory.h"
#include "engine/Node.h"
#include "engine/TemplateFields.h"
#include "game/gameplay/GameplayComponents.h"
#include "game/ui/ScrollListComponents.h"
#include "game/ui/UILocalization.h"
#include "game/ui/WidgetComponents.h"

namespace game {

void GameComponents::Register() {
    engine::ComponentFactory::Register(
        "UILocalization", [](engine::Node& node, engine::TemplateFields& fields, engine::TemplateContext&) {
            const auto key = fields.String("key");
            // A missing key and an empty one are both refused before the component is added, so
            // the node gets no UILocalization without a key.
            if (!key || key->empty()) {
                fields.Fail("key", "a localized text needs its text key");
                return false;
            }
            node.AddComponent<UILocalization>(*key);
            return fields.Finish();
        });
    RegisterPlain<LanguageNowReload>("LanguageNowReload");
    GameplayComponents::Register();
    ScrollListComponents::Register();
    WidgetComponents::Register();
}

}  // namespace game
