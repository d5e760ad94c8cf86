/*
 * Makes the play screen's components creatable by type name from templates. Four go through the
 * plain helper, while GuideMask has its own builder because it reads a colour field.
 */
#include "game/gameplay/GameplayComponents.h"

#include "engine/ComponentFactory.h"
#include "engine/Node.h"
#include "engine/TemplateFields.h"
#include "game/gameplay/DifferentBtn.h"
#include "game/gameplay/GuideMask.h"
#include "game/gameplay/MissBtn.h"
#include "game/gameplay/TipsNode.h"
#include "game/gameplay/WrongBtn.h"
#include "game/ui/GameComponents.h"

namespace game {

void GameplayComponents::Register() {
    GameComponents::RegisterPlain<DifferentBtn>("DifferentBtn");
    GameComponents::RegisterPlain<MissBtn>("MissBtn");
    GameComponents::RegisterPlain<WrongBtn>("WrongBtn");
    GameComponents::RegisterPlain<TipsNode>("TipsNode");
    engine::ComponentFactory::Register(
        "GuideMask",
        [](engine::Node& node, engine::TemplateFields& fields, engine::TemplateContext&) {
            auto* mask = node.AddComponent<GuideMask>();
            // Without a "color" field the mask keeps the default colour from its class; Finish()
            // then supplies the builder's result.
            if (const auto colour = fields.Colour("color")) mask->color = *colour;
            return fields.Finish();
        });
}

}  // namespace game
