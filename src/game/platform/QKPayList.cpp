/*
 * Reads a purchase list message into records; a missing or null mValue gives an empty list, while
 * one of another type rejects the whole message.
 */
#include "game/platform/QKPayList.h"

#include "engine/Log.h"
#include "game/app/QKDebug.h"
#include "game/platform/NativeJson.h"

namespace game {

std::optional<QKPayList> QKPayList::FromJson(std::string_view text) {
    auto object = NativeJson::ParseObject(text, "Purchase list");
    if (!object) return std::nullopt;
    QKPayList list;
    if (!NativeJson::Read(*object, "mType", list.mType)) return std::nullopt;
    const auto values = object->find("mValue");
    if (values == object->end() || values->is_null()) return list;
    if (!values->is_array()) {
        engine::Log::Warning("Purchase list ignored, mValue is not a list");
        return std::nullopt;
    }
    for (const auto& entry : *values) {
        // Null entries pass silently, unlike other non-objects, for which FromObject logs a
        // warning.
        if (entry.is_null()) continue;
        if (auto data = QKPayData::FromObject(entry)) list.mValue.push_back(std::move(*data));
    }
    return list;
}

}  // namespace game
