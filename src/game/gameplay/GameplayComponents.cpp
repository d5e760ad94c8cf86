#include "game/gameplay/GameplayComponents.h"

#include "engine/ComponentFactory.h"
#include "engine/Node.h"
#include "engine/TemplateFields.h"
#include "game/gameplay/DifferentBtn.h"
#include "game/gameplay/GuideMask.h"
#include "game/gameplay/MissBtn.h"
#include "game/gameplay/TipsNode.h"
#include "game/gameplay/WrongBtn.h"

namespace game {

namespace {

template <typename T>
void RegisterPlain(const char* type) {
    engine::ComponentFactory::Register(
        type, [](engine::Node& node, engine::TemplateFields& fields, engine::TemplateContext&) {
            node.AddComponent<T>();
            return fields.Finish();
        });
}

}  // namespace

void GameplayComponents::Register() {
    RegisterPlain<DifferentBtn>("DifferentBtn");
    RegisterPlain<MissBtn>("MissBtn");
    RegisterPlain<WrongBtn>("WrongBtn");
    RegisterPlain<TipsNode>("TipsNode");
    engine::ComponentFactory::Register(
        "GuideMask",
        [](engine::Node& node, engine::TemplateFields& fields, engine::TemplateContext&) {
            auto* mask = node.AddComponent<GuideMask>();
            if (const auto colour = fields.Colour("color")) mask->color = *colour;
            return fields.Finish();
        });
}

}  // namespace game
