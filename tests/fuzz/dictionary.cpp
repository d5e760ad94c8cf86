// Localization dictionaries (one JSON file per language), read for each shipped language.

#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "framework/EventSystem.h"
#include "framework/LocalizationComponent.h"
#include "game/data/LocalizationJsonHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static framework::EventSystem events;
    // Made once and never deleted, so later inputs skip the setup. The reader callback fails every
    // load, as the bytes go to ParseData directly.
    static framework::LocalizationComponent* localization = [] {
        auto* made = new framework::LocalizationComponent(
            events, [](const std::string&, int, framework::AssetBytesReader::Success,
                       framework::AssetBytesReader::Failure fail) { fail("no files"); });
        made->SetHelper(std::make_unique<game::LocalizationJsonHelper>());
        return made;
    }();
    for (const auto language :
         {framework::Language::English, framework::Language::Japanese, framework::Language::Russian,
          framework::Language::ChineseSimplified}) {
        // The component outlives each input, so the strings of the last parse must go first.
        // Otherwise a result would depend on earlier languages and inputs, and a saved input might
        // not replay alike.
        localization->RemoveAllRawStrings();
        localization->SetLanguage(language);
        (void)localization->ParseData(fuzz::Text(data, size));
    }
    return 0;
}
