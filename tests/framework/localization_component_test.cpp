/*
 * Checks a dictionary of texts keyed by name: parsing for the current language, placeholder
 * formatting, loading through the fake reader and mapping locale names to languages. The component
 * passes the text to a helper, which adds entries back through AddRawString and reports success.
 * ReadData follows the same path once Deliver has answered the file, and its outcome arrives as an
 * event that the fixture stores in results.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "fake_asset_reader.h"
#include "framework/EventSystem.h"
#include "framework/LoadDictionaryFailureEventArgs.h"
#include "framework/LoadDictionarySuccessEventArgs.h"
#include "framework/LocalizationComponent.h"

namespace {

using framework::Language;
using framework::LocalizationComponent;

// A dictionary parser of the game's form: an array of objects, each with "Language" and
// key/text members; only the current language's members are added.
class JsonDictionaryHelper final : public framework::ILocalizationHelper {
public:
    // Adds the matching members to the component it is given. Returning false reports the whole
    // text as unusable, whether it is not a JSON array or a key occurs twice.
    bool ParseData(LocalizationComponent& localization, std::string_view text,
                   const std::any&) override {
        // The last argument turns exceptions off, so broken text gives a discarded value that the
        // next line can test.
        const auto doc = nlohmann::ordered_json::parse(text, nullptr, false);
        if (doc.is_discarded() || !doc.is_array()) return false;
        const std::string current = framework::ToString(localization.GetLanguage());
        for (const auto& element : doc) {
            // Elements must be objects, since value() throws on other types. An object without a
            // language yields an empty string and is skipped.
            if (element.value("Language", std::string()) != current) continue;
            for (const auto& [key, value] : element.items()) {
                if (key == "Language") continue;
                // Values that are not strings are stored as their JSON text, so the number 3
                // becomes "3".
                const std::string textValue =
                    value.is_string() ? value.get<std::string>() : value.dump();
                if (!localization.AddRawString(key, textValue)) return false;
            }
        }
        // Also reached when no element has the current language, in which case nothing was added.
        return true;
    }
};

class LocalizationComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The component takes ownership of the helper. It needs one before the first parse,
        // because the format of the text is known to the helper alone.
        localization.SetHelper(std::make_unique<JsonDictionaryHelper>());
        events.Subscribe(
            framework::LoadDictionarySuccessEventArgs::EventId,
            [this](const void*, const framework::GameEventArgs&) { results.push_back("ok"); });
        events.Subscribe(
            framework::LoadDictionaryFailureEventArgs::EventId,
            [this](const void*, const framework::GameEventArgs& e) {
                results.push_back(
                    "fail: " +
                    static_cast<const framework::LoadDictionaryFailureEventArgs&>(e).ErrorMessage);
            });
    }
    // The file answers come first because they queue the events that the update then delivers.
    void Deliver() {
        files.DeliverAll();
        events.Update(engine::FrameTime{});
    }

    framework::EventSystem events;
    framework_test::FakeAssetReader files;
    // Built from events and files, so it must be declared after them.
    LocalizationComponent localization{events, files.Reader()};
    std::vector<std::string> results;
};

// The two English objects hold three texts and one, four entries in total, as the language member
// itself is not stored. Japanese has a single entry, so the count tells which language was loaded.
constexpr const char* kDictionary = R"([
  {"Language": "English", "Title": "Spot it", "Level": "Level {0} of {1}", "Count": 3},
  {"Language": "Japanese", "Title": "見つけて"},
  {"Language": "English", "Extra": "more"}
])";

TEST_F(LocalizationComponentTest, ParsesTheCurrentLanguageAndFormatsTexts) {
    // No language has been set, so this relies on a new component starting in English.
    ASSERT_TRUE(localization.ParseData(kDictionary));
    EXPECT_EQ(localization.DictionaryCount(), 4u);
    EXPECT_EQ(localization.GetString("Title"), "Spot it");
    // Arguments may be of mixed types; the number and the string are both turned into text.
    EXPECT_EQ(localization.GetString("Level", 12, "200"), "Level 12 of 200");
    EXPECT_EQ(localization.GetString("Count"), "3");
    EXPECT_EQ(localization.GetString("Extra"), "more");
    engine::LogCapture log;
    // An unknown key returns the key behind a marker instead of an empty text, and the warning is
    // logged for the first request only.
    EXPECT_EQ(localization.GetString("Missing"), "<NoKey>Missing");
    EXPECT_EQ(localization.GetString("Missing"), "<NoKey>Missing");
    EXPECT_EQ(log.Lines().size(), 1u);  // warned once

    struct Case {
        const char* pattern;
        const char* result;
        bool complete;
    };
    const std::vector<std::string> args = {"a", "b"};
    // Doubled braces stand for literal ones. A width or format after the index is accepted but has
    // no effect: "{0,5}" gives "a" without padding. An index beyond the two arguments, or a
    // malformed placeholder, is copied unchanged and reported as incomplete.
    for (const Case& c : std::vector<Case>{{"{1}{0}", "ba", true},
                                           {"{{0}} {0}", "{0} a", true},
                                           {"{0,5} {1:D2}", "a b", true},
                                           {"{2} {0}", "{2} a", false},
                                           {"{x} {", "{x} {", false}}) {
        bool complete = true;
        EXPECT_EQ(LocalizationComponent::Format(c.pattern, args, &complete), c.result);
        EXPECT_EQ(complete, c.complete) << c.pattern;
    }
}

TEST_F(LocalizationComponentTest, RawStringsRefuseEmptyAndDuplicateKeys) {
    EXPECT_TRUE(localization.AddRawString("A", "1"));
    // The second add is refused and the first value stays, as the lookup below shows.
    EXPECT_FALSE(localization.AddRawString("A", "2"));
    EXPECT_FALSE(localization.AddRawString("", "x"));
    EXPECT_TRUE(localization.HasRawString("A"));
    EXPECT_EQ(localization.GetRawString("A"), "1");
    EXPECT_EQ(localization.GetRawString("B"), "<NoKey>B");
    EXPECT_TRUE(localization.RemoveRawString("A"));
    EXPECT_FALSE(localization.RemoveRawString("A"));
    localization.AddRawString("C", "3");
    localization.RemoveAllRawStrings();
    EXPECT_EQ(localization.DictionaryCount(), 0u);
}

TEST_F(LocalizationComponentTest, ReplacingReadSwapsOnlyOnSuccess) {
    ASSERT_TRUE(localization.ParseData(kDictionary));
    files.files["en.json"] = kDictionary;
    files.files["ja.json"] = kDictionary;
    files.files["broken.json"] = "[{\"Language\": \"Japanese\", \"Title\": ";
    files.files["duplicate.json"] =
        R"([{"Language":"Japanese","T":"1"},{"Language":"Japanese","T":"2"}])";
    files.files["russian-only.json"] = R"([{"Language":"Russian","Title":"Найди"}])";

    // Changing the language does not touch the loaded texts. They stay English until a replacing
    // read succeeds, which the loop depends on.
    localization.SetLanguage(Language::Japanese);
    // Four ways to fail: text that does not parse, a key added twice, a file with nothing for the
    // current language, and a file the reader cannot find. In the third the helper itself returns
    // true, so the refusal comes from the component.
    for (const char* bad : {"broken.json", "duplicate.json", "russian-only.json", "absent.json"}) {
        SCOPED_TRACE(bad);
        results.clear();
        localization.ReadData(bad, 100, {}, LocalizationComponent::ReadMode::Replace);
        Deliver();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].rfind("fail: ", 0), 0u);
        EXPECT_EQ(localization.GetString("Title"), "Spot it");  // the old texts stay
        EXPECT_EQ(localization.DictionaryCount(), 4u);
    }
    results.clear();
    localization.ReadData("ja.json", 100, {}, LocalizationComponent::ReadMode::Replace);
    Deliver();
    EXPECT_EQ(results, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(localization.GetString("Title"), "見つけて");
    // One entry, not five: the new texts replace the old ones instead of joining them.
    EXPECT_EQ(localization.DictionaryCount(), 1u);
    // The bytes of the last file stay cached after the load until they are freed explicitly.
    EXPECT_GT(localization.CachedBytesSize(), 0u);
    localization.FreeCachedBytes();
    EXPECT_EQ(localization.CachedBytesSize(), 0u);
}

TEST_F(LocalizationComponentTest, LanguagesByNameAndLocale) {
    EXPECT_STREQ(framework::ToString(Language::ChineseSimplified), "ChineseSimplified");
    EXPECT_EQ(framework::ParseLanguage("Russian"), Language::Russian);
    // Names are matched with case, and an unknown one gives no value rather than a default
    // language.
    EXPECT_EQ(framework::ParseLanguage("english"), std::nullopt);
    // Fixes the numeric values, so that inserting an enumerator earlier in the list does not shift
    // them unnoticed.
    EXPECT_EQ(static_cast<int>(Language::English), 14);
    EXPECT_EQ(static_cast<int>(Language::Vietnamese), 50);
    struct Case {
        const char* locale;
        Language language;
    };
    // Underscore and hyphen are equal as separators, and an encoding suffix is ignored. A script
    // part decides between the two Chinese forms, and the region picks Brazilian Portuguese. Empty
    // and unknown locales give Unspecified.
    for (const Case& c : std::vector<Case>{{"ja_JP", Language::Japanese},
                                           {"zh-CN", Language::ChineseSimplified},
                                           {"zh-Hant-TW", Language::ChineseTraditional},
                                           {"en-US", Language::English},
                                           {"pt_BR.UTF-8", Language::PortugueseBrazil},
                                           {"ru", Language::Russian},
                                           {"", Language::Unspecified},
                                           {"xx-YY", Language::Unspecified}}) {
        EXPECT_EQ(LocalizationComponent::LanguageFromLocale(c.locale), c.language) << c.locale;
    }
    EXPECT_EQ(localization.SystemLanguage(), Language::English);
    localization.SetSystemLanguage(Language::Japanese);
    EXPECT_EQ(localization.SystemLanguage(), Language::Japanese);
}

}  // namespace
