#include "game/home/HomeForms.h"

#include "engine/ComponentFactory.h"
#include "engine/Node.h"
#include "engine/TemplateFields.h"
#include "game/home/HomeForm.h"
#include "game/home/StageBtn.h"
#include "game/home/StageListItem.h"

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

void HomeForms::Register() {
    RegisterPlain<StageListItem>("StageListItem");
    RegisterPlain<StageBtn>("StageBtn");
    HomeForm::Register();
}

}  // namespace game
