// Dictionaries: the shipped ones are complete in every language, and the checker catches
// missing, duplicated and mistranslated keys.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "contentpack/DictionarySet.h"

namespace {

using contentpack::Diagnostics;
using contentpack::DictionarySet;

const std::filesystem::path kSources =
    std::filesystem::path(PICTAVO_SOURCE_DIR) / "assets/Localization";

TEST(DictionaryShipped, EveryLanguageHasEveryKeyOnce) {
    Diagnostics diagnostics;
    const auto set = DictionarySet::Load(kSources, diagnostics);
    set.Check(diagnostics);
    EXPECT_FALSE(diagnostics.HasErrors()) << diagnostics.Joined();
    // Asserted before the loop, because at() throws for a language that is absent. English then
    // serves as the yardstick for the number of keys in the others.
    ASSERT_EQ(set.Default().size(), 4u);
    for (const auto& language : DictionarySet::Languages()) {
        EXPECT_EQ(set.Default().at(language).size(), set.Default().at("English").size())
            << language;
        EXPECT_EQ(set.Builtin().at(language).size(), DictionarySet::BuiltinKeys().size())
            << language;
    }
}

TEST(DictionaryParse, DuplicateKeysAreReportedNotSilentlyMerged) {
    Diagnostics diagnostics;
    // 'A' is repeated once inside the first object and once more in the second, which names the
    // same language. That makes the two messages expected below; the repeated "Language" member is
    // not counted.
    const auto parsed = DictionarySet::ParseDictionary(
        R"([{"Language":"English","A":"1","A":"2"},{"Language":"English","B":"x","A":"3"}])",
        "test.json", diagnostics);
    EXPECT_EQ(diagnostics.Messages().size(), 2u) << diagnostics.Joined();
    EXPECT_NE(diagnostics.Joined().find("key 'A' twice"), std::string::npos);
}

TEST(DictionaryParse, MalformedFilesAreErrors) {
    // In order: an object where an array is expected, an entry without a language, a value that is
    // not a string, and text that breaks off.
    const char* cases[] = {R"({"Language":"English"})", R"([{"A":"no language"}])",
                           R"([{"Language":"English","A":3}])", "[{"};
    for (const char* text : cases) {
        Diagnostics diagnostics;
        DictionarySet::ParseDictionary(text, "test.json", diagnostics);
        EXPECT_TRUE(diagnostics.HasErrors()) << text;
    }
}

TEST(DictionaryCheck, MissingKeysPlaceholdersAndOverlapWithBuiltinAreFound) {
    const auto dir = std::filesystem::path(PICTAVO_TEST_OUTPUT_DIR) / "dictionary_check";
    // Copying fails on files that already exist, so the result of an earlier run has to go first.
    // Only the parent is created; the copy makes the folder itself.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir.parent_path());
    std::filesystem::copy(kSources, dir, std::filesystem::copy_options::recursive);
    const auto rewrite = [&](const std::string& language, const std::string& from,
                             const std::string& to) {
        const auto path = dir / language / "Default.json";
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t at = text.find(from);
        // Inside the lambda this leaves only the lambda; the test itself goes on.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(path) << text;
    };
    // One rename gives two findings: Russian lacks 'HomeKey', and English lacks the new
    // 'HomeKeyTypo'.
    rewrite("Russian", "\"HomeKey\"", "\"HomeKeyTypo\"");
    // Drops {0} from the Japanese text only, so its placeholders no longer match the other
    // languages.
    rewrite("Japanese", "ステージ{0}をクリア", "ステージをクリア");
    rewrite("ChineseSimplified", "\"OkKey\"", "\"RetryKey\"");
    Diagnostics diagnostics;
    DictionarySet::Load(dir, diagnostics).Check(diagnostics);
    const std::string all = diagnostics.Joined();
    // The edits can cause further messages, such as one for the renamed 'OkKey', so the test
    // searches the joined text instead of counting.
    EXPECT_NE(all.find("(Russian): key 'HomeKey' is missing"), std::string::npos) << all;
    EXPECT_NE(all.find("(English): key 'HomeKeyTypo' is missing"), std::string::npos) << all;
    EXPECT_NE(all.find("'UnlockAtlasBtn1' has other placeholders"), std::string::npos) << all;
    EXPECT_NE(all.find("key 'RetryKey' is also in the built-in dictionary"), std::string::npos)
        << all;
}

}  // namespace
