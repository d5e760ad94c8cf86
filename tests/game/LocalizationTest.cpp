#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GameFrameFixture.h"
#include "engine/Log.h"
#include "framework/LocalizationComponent.h"
#include "game/app/Constant.h"
#include "game/app/QKEventArgs.h"
#include "game/app/QKNotification.h"
#include "game/data/LocalizationJsonHelper.h"
#include "game/data/SettingManager.h"

namespace game {
namespace {

constexpr const char* kDictionary = R"([
  {"Language": "English", "PlayKey": "Play", "Count": 3},
  {"Language": "Japanese", "PlayKey": "プレイ"},
  {"Language": "English", "HomeKey": "Home"}
])";

// A localization manager whose asset reads come from a map of texts, delivered at once.
class LocalizationFixture : public testing::GameFrameFixture {
protected:
    void SetUp() override {
        GameFrameFixture::SetUp();
        auto& events = *m_Core.GetComponent<framework::EventSystem>();
        m_Localization = &m_Core.AddComponent<framework::LocalizationComponent>(
            events, [this](const std::string& asset, int, framework::AssetBytesReader::Success ok,
                           framework::AssetBytesReader::Failure fail) {
                const auto it = files.find(asset);
                if (it == files.end()) {
                    fail("missing '" + asset + "'");
                } else {
                    ok(it->second);
                }
            });
        m_Localization->SetHelper(std::make_unique<LocalizationJsonHelper>());
        GameEntryBase::SetCore(&m_Core);
    }

    static std::string DictionaryPath(const char* language) {
        return std::string("Assets/GameMain/QKResources/Localization/") + language + "/Dictionaries/Default.json";
    }

    std::map<std::string, std::string> files;
    framework::LocalizationComponent* m_Localization = nullptr;
};

TEST_F(LocalizationFixture, ReadsOnlyTheCurrentLanguageAndRefusesDuplicates) {
    m_Localization->SetLanguage(framework::Language::English);
    ASSERT_TRUE(m_Localization->ParseData(kDictionary));
    EXPECT_EQ(m_Localization->GetString("PlayKey"), "Play");
    EXPECT_EQ(m_Localization->GetString("HomeKey"), "Home");
    EXPECT_EQ(m_Localization->GetString("Count"), "3");  // a non-text value in its JSON form

    m_Localization->RemoveAllRawStrings();
    m_Localization->SetLanguage(framework::Language::Japanese);
    ASSERT_TRUE(m_Localization->ParseData(kDictionary));
    EXPECT_EQ(m_Localization->GetString("PlayKey"), "プレイ");
    EXPECT_FALSE(m_Localization->HasRawString("HomeKey"));

    engine::LogCapture log;
    m_Localization->SetLanguage(framework::Language::English);
    m_Localization->RemoveAllRawStrings();
    EXPECT_FALSE(m_Localization->ParseData(R"([{"Language":"English","A":"1"},{"Language":"English","A":"2"}])"));
    EXPECT_TRUE(log.Contains("Can not add raw string with key 'A' which may be invalid or duplicate."));
    EXPECT_FALSE(m_Localization->ParseData("[{\"Language\": \"English\", "));
    EXPECT_TRUE(log.Contains("Can not parse dictionary data with exception"));
    // A key repeated inside one language's object fails too, instead of the last one winning.
    m_Localization->RemoveAllRawStrings();
    EXPECT_FALSE(m_Localization->ParseData(R"([{"Language":"English","B":"1","B":"2"}])"));
    EXPECT_TRUE(log.Contains("the key \"B\" appears twice in one object"));
    // A value nested too deep to be dumped is refused while reading.
    EXPECT_FALSE(m_Localization->ParseData(R"([{"Language":"English","C":)" +
                                           std::string(65000, '[') + std::string(65000, ']') +
                                           "}]"));
    EXPECT_TRUE(log.Contains("nesting deeper than 128 levels"));
    EXPECT_FALSE(m_Localization->HasRawString("C"));
}

TEST_F(LocalizationFixture, StartLanguageFollowsTheStoredChoiceAndTheCulture) {
    const auto& manager = SettingManager::Instance();
    using L = framework::Language;
    struct Case {
        const char* stored;
        const char* culture;
        L expected;
    };
    for (const Case c : {Case{"", "ja_JP", L::English}, Case{"ChineseSimplified", "ja_JP", L::Japanese},
                         Case{"ChineseSimplified", "zh_CN", L::ChineseSimplified},
                         Case{"ChineseSimplified", "en_US", L::English}, Case{"French", "fr_FR", L::English},
                         Case{"Russian", "en_US", L::Russian}, Case{"Klingon", "", L::English}}) {
        EXPECT_EQ(manager.ChooseStartLanguage(c.stored, c.culture), c.expected) << c.stored << " " << c.culture;
    }
}

TEST_F(LocalizationFixture, ALanguageSwitchTakesEffectOnlyWhenTheDictionaryLoads) {
    files[DictionaryPath("English")] = R"([{"Language":"English","PlayKey":"Play"}])";
    files[DictionaryPath("Japanese")] = R"([{"Language":"Japanese","PlayKey":"プレイ"}])";
    m_Localization->SetLanguage(framework::Language::English);
    ASSERT_TRUE(m_Localization->ParseData(files[DictionaryPath("English")]));
    auto& manager = SettingManager::Instance();
    manager.InitDataNow();
    int refreshed = 0;
    QKNotification::SubscribeNotification(Constant::Notification::EventId_Common, QKNotification::Key(this),
                                          [&](const void*, const framework::GameEventArgs& e) {
                                              const auto* args = QKEventArgs::IsExactly(e);
                                              if (args && args->EventType == "Refresh_Language") ++refreshed;
                                          });

    // A broken dictionary: the old language and every old text stay, nothing is stored.
    files[DictionaryPath("Russian")] = "not json";
    manager.ChangeLanguage(framework::Language::Russian);
    for (int i = 0; i < 3; ++i) Pump();
    EXPECT_EQ(m_Localization->GetLanguage(), framework::Language::English);
    EXPECT_EQ(m_Localization->GetString("PlayKey"), "Play");
    EXPECT_EQ(Settings().GetString(Constant::Setting::Language), "");
    EXPECT_EQ(refreshed, 0);

    manager.ChangeLanguage(framework::Language::Japanese);
    for (int i = 0; i < 3; ++i) Pump();
    EXPECT_EQ(m_Localization->GetLanguage(), framework::Language::Japanese);
    EXPECT_EQ(m_Localization->GetString("PlayKey"), "プレイ");
    EXPECT_EQ(Settings().GetString(Constant::Setting::Language), "Japanese");
    EXPECT_EQ(refreshed, 1);
    QKNotification::UnsubscribeNotification(Constant::Notification::EventId_Common, QKNotification::Key(this));
}

}  // namespace
}  // namespace game
