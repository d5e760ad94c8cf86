// Messages from the native service: purchase records and lists, ad and login records,
// remote configuration entries and crash stack traces.

#include <string>

#include "FuzzSupport.h"
#include "game/platform/FBCData.h"
#include "game/platform/NativeJson.h"
#include "game/platform/NetLoginData.h"
#include "game/platform/QKAdData.h"
#include "game/platform/QKPayData.h"
#include "game/platform/QKPayList.h"
#include "game/platform/StackTraceParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const auto text = fuzz::Text(data, size);
    if (const auto list = game::QKPayList::FromJson(text)) {
        for (const auto& pay : list->mValue) (void)pay;
    }
    (void)game::QKPayData::FromJson(text);
    (void)game::QKAdData::FromJson(text);
    (void)game::NetLoginData::FromJson(text);
    if (const auto object = game::NativeJson::ParseObject(text, "Fuzz message")) {
        (void)game::FBCData::FromObject(*object);
    }
    (void)game::StackTraceParser::ParseStackTraceString(text);
    return 0;
}
