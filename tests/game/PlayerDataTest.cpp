// The player record: its stored JSON form, the upgrade of older layouts, the like-flag
// import and what happens to a stored record that cannot be read.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "PlayerTestFixture.h"
#include "game/player/PlayerDataStore.h"
#include "game/player/PlayerDataText.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

class PlayerDataTest : public testing::PlayerTestFixture {
protected:
    // Stores `text` as the record and loads it as a new start would.
    void LoadStored(const std::string& text) {
        Settings().SetString(Constant::Player::PlayerData, text);
        PlayerService::Instance().Load();
    }
    Json StoredJson() { return Json::parse(Settings().GetString(Constant::Player::PlayerData)); }
    PlayerData& Data() { return PlayerService::Instance().Data; }
};

TEST_F(PlayerDataTest, FirstRunWritesTheFullRecordInMemberOrder) {
    const Json j = StoredJson();
    std::vector<std::string> names;
    for (const auto& item : j.items()) names.push_back(item.key());
    EXPECT_EQ(names, (std::vector<std::string>{"FinishGuide",     "CreateTime",    "LastTime",
                                               "DeadCount",       "GameCount",     "CoinCount",
                                               "VersionCode",     "StageId",       "StarNumList",
                                               "StageList",       "ThemeUserList", "ThemeAdsTims",
                                               "ThemeUnlockTims", "DailyList",     "DownloadList",
                                               "CheckUpdateList", "IsRate",        "TipsCount",
                                               "IsFixTipsCount",  "IsAdBlocking",  "WatchAdData"}));
    EXPECT_EQ(j["VersionCode"], 10);
    EXPECT_EQ(j["TipsCount"], 5);
    EXPECT_EQ(j["FinishGuide"], Json::parse("[false]"));
    EXPECT_EQ(j["StageId"], 1);
    EXPECT_EQ(j["ThemeUnlockTims"], 0);
    for (const char* list :
         {"StageList", "ThemeUserList", "DailyList", "DownloadList", "CheckUpdateList"}) {
        EXPECT_EQ(j[list], Json::array()) << list;
    }
    EXPECT_TRUE(j["StarNumList"].is_null());
    EXPECT_TRUE(j["WatchAdData"].is_null());
    // Installed "now" on the game clock, in UTC milliseconds.
    EXPECT_EQ(j["CreateTime"].get<std::int64_t>(), QKTimeUtils::CurrentTimeMillis());
}

TEST_F(PlayerDataTest, StoredTextReadsAndWritesBackByteForByte) {
    const std::string text =
        R"({"FinishGuide":[true,false],"CreateTime":1710489600123,"LastTime":-9007199254740993,)"
        R"("DeadCount":4,"GameCount":17,"CoinCount":0,"VersionCode":10,"StageId":12,)"
        R"("StarNumList":null,"StageList":[{"StageId":3,"StarNum":4,"IsPassNewStage":false,)"
        R"("PlayCount":2,"IsNewStage":false,"IsLike":true}],"ThemeUserList":[{"ThemeId":2,)"
        R"("IsLike":true,"Progess":0.33333334,"PlayedLvNum":3,"LockStatus":1,)"
        R"("LvCrownNum":[3,3,2,0]}],"ThemeAdsTims":2,"ThemeUnlockTims":1,"DailyList":)"
        R"(["2024-3-7"],"DownloadList":["GameStage_12"],"CheckUpdateList":null,"IsRate":true,)"
        R"("TipsCount":0,"IsFixTipsCount":true,"IsAdBlocking":false,"WatchAdData":["Stage__12"]})";
    std::string reason;
    const auto data = PlayerDataStore::Parse(text, reason);
    ASSERT_TRUE(data) << reason;
    EXPECT_EQ(data->LastTime, -9007199254740993LL);  // beyond a double's exact range
    EXPECT_EQ(Json(*data).dump(), text);
    EXPECT_TRUE(data->IsMissing(PlayerData::ListField::CheckUpdateList));

    // Any float progress comes back as the same float.
    for (const float f : {1.0f / 3.0f, 0.1f, 1.0f, 7.0f / 24.0f, 1e-7f, 0.0f}) {
        ThemeAtlasUserData theme{1, false, f, 0, 1, {}};
        const auto back = Json::parse(Json(theme).dump()).get<ThemeAtlasUserData>();
        EXPECT_EQ(std::memcmp(&back.Progess, &f, sizeof f), 0) << f;
    }
}

TEST_F(PlayerDataTest, OlderLayoutsAreUpgradedOnce) {
    // The oldest layout: crowns by position, no stage entries, no hint marker.
    LoadStored(R"({"StarNumList":[3,0,2],"TipsCount":0,"VersionCode":0})");
    ASSERT_EQ(Data().StageList.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const StageUserData& e = Data().StageList[static_cast<std::size_t>(i)];
        EXPECT_EQ(e.StageId, i + 1);
        EXPECT_EQ(e.StarNum, (std::array<int, 3>{3, 0, 2})[static_cast<std::size_t>(i)]);
        EXPECT_EQ(e.PlayCount, 1);
        EXPECT_FALSE(e.IsNewStage);
    }
    EXPECT_EQ(Data().TipsCount, 5);
    EXPECT_TRUE(StoredJson()["ThemeUserList"].is_array());
    EXPECT_TRUE(StoredJson()["CheckUpdateList"].is_array());
    EXPECT_EQ(StoredJson()["VersionCode"], 10);

    // Version 9, furthest stage 250, entries out of order: two unlock chances, sorted.
    Json old = Json::parse(R"({"VersionCode":9,"IsFixTipsCount":true,"TipsCount":2,
        "StageList":[],"ThemeUserList":[],"CheckUpdateList":[]})");
    for (int id : {250, 1, 120}) {
        old["StageList"].push_back(Json(StageUserData{id, 3, false, 1, false, false}));
    }
    LoadStored(old.dump());
    EXPECT_EQ(Data().ThemeUnlockTims, 2);
    EXPECT_EQ(Data().TipsCount, 2);
    EXPECT_EQ(Data().StageList.front().StageId, 1);
    EXPECT_EQ(Data().StageList.back().StageId, 250);
    EXPECT_EQ(StoredJson()["VersionCode"], 10);
    PlayerService::Instance().Load();
    EXPECT_EQ(Data().ThemeUnlockTims, 2);
}

TEST_F(PlayerDataTest, UpgradeAtTheIntLimitsClampsInsteadOfOverflowing) {
    // A stored furthest stage of 2147483647 and unlock chances already near the limit.
    Json old = Json::parse(R"({"VersionCode":9,"IsFixTipsCount":true,"ThemeUnlockTims":2147483000,
        "StageList":[],"ThemeUserList":[],"CheckUpdateList":[]})");
    old["StageList"].push_back(Json(StageUserData{2147483647, 3, false, 1, false, false}));
    engine::LogCapture log(engine::LogLevel::Warning);
    LoadStored(old.dump());
    EXPECT_EQ(Data().ThemeUnlockTims, 2147483647);
    EXPECT_GT(PlayerService::Instance().NextShowStageId, 0);
    EXPECT_TRUE(log.Contains("unlock chances are at their limit"));
    PlayerService::Instance().AddUnlockThemeTimes(5);
    EXPECT_EQ(Data().ThemeUnlockTims, 2147483647);
}

TEST_F(PlayerDataTest, OldLikeFlagsAreImportedByStageNumberOnce) {
    for (int id : {1, 2, 40}) PlayerService::Instance().StartPlayStage(id);
    Settings().SetBool(GameService::HaveSyncLikeData, false);
    Settings().SetBool("Level_0_Like", true);  // no stage 0
    Settings().SetBool("Level_1_Like", true);
    Settings().SetBool("Level_40_Like", true);
    GameService::Instance().SyncLikeData();
    EXPECT_TRUE(PlayerService::Instance().GetStageUserData(1)->IsLike);
    EXPECT_FALSE(PlayerService::Instance().GetStageUserData(2)->IsLike);
    EXPECT_TRUE(PlayerService::Instance().GetStageUserData(40)->IsLike);
    EXPECT_TRUE(Settings().GetBool(GameService::HaveSyncLikeData));

    PlayerService::Instance().GetStageUserData(1)->IsLike = false;
    GameService::Instance().SyncLikeData();
    EXPECT_FALSE(PlayerService::Instance().GetStageUserData(1)->IsLike);
}

TEST_F(PlayerDataTest, UnreadableRecordIsKeptAsideAndTheLastGoodCopyUsed) {
    PlayerService::Instance().StartPlayStage(7);
    ASSERT_TRUE(Settings().Save());  // the good record is in the file …
    Settings().SetString(Constant::Player::PlayerData, "{\"StageId\":3");
    ASSERT_TRUE(Settings().Save());  // … which becomes the backup of the torn one

    struct Case {
        std::string text;
    };
    const std::string deep = "{\"StageList\":[{\"StageId\":1,\"X\":" + std::string(65000, '[') +
                             std::string(65000, ']') + "}]}";
    for (const Case& c : {Case{"{\"StageId\":3"}, Case{R"({"TipsCount":"five"})"},
                          Case{R"({"StageList":[{"StageId":99999999999}]})"},
                          Case{R"({"TipsCount":1,"TipsCount":900})"}, Case{deep}}) {
        LoadStored(c.text);
        EXPECT_NE(PlayerService::Instance().GetStageUserData(7), nullptr) << c.text;
        EXPECT_EQ(Settings().GetString(PlayerDataStore::UnreadableKey), c.text);
    }
    int keptFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Dir())) {
        keptFiles += entry.path().filename().string().starts_with("PlayerData.unreadable-");
    }
    EXPECT_EQ(keptFiles, 5);

    // With no good copy anywhere, a fresh record, and the bad text still kept.
    Settings().WaitForBackgroundSave();
    std::filesystem::remove(Settings().FilePath());
    std::filesystem::remove(Settings().FilePath().string() + ".bak");
    LoadStored("[]");
    EXPECT_TRUE(Data().StageList.empty());
    EXPECT_EQ(Settings().GetString(PlayerDataStore::UnreadableKey), "[]");
}

// A record that reads but has lost its stage list or holds impossible stage ids would drop
// wins silently; it is reported, kept aside and replaced by the last good copy.
TEST_F(PlayerDataTest, ADamagedRecordIsRepairedFromTheLastGoodCopy) {
    PlayerService::Instance().StartPlayStage(7);
    PlayerService::Instance().GetStageUserData(7)->StarNum = 3;
    PlayerService::Instance().Save();
    ASSERT_TRUE(Settings().Save());
    // A stage entry as the record stores it.
    const auto stage = [](int id, int crown) {
        return Json(StageUserData{id, crown, false, 1, false, false}).dump();
    };
    const std::string current = R"({"VersionCode":10,"IsFixTipsCount":true,"StageList":)";
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"a null stage list", current + "null}"},
        {"no stage list", R"({"VersionCode":10,"IsFixTipsCount":true})"},
        {"stage id 0", current + "[" + stage(0, 4) + "," + stage(7, 0) + "]}"},
        {"a negative stage id", current + "[" + stage(-3, 1) + "]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        LoadStored(c.text);
        EXPECT_EQ(PlayerService::Instance().GetStarNumById(7), 3);
        EXPECT_EQ(Settings().GetString(PlayerDataStore::UnreadableKey), c.text);
        EXPECT_TRUE(log.Contains("player record is damaged"));
    }

    // With no good copy anywhere, the entries in range are kept.
    Settings().WaitForBackgroundSave();
    std::filesystem::remove(Settings().FilePath());
    std::filesystem::remove(Settings().FilePath().string() + ".bak");
    LoadStored(current + "[" + stage(0, 4) + "," + stage(5, 2) + "]}");
    ASSERT_EQ(Data().StageList.size(), 1u);
    EXPECT_EQ(PlayerService::Instance().GetStarNumById(5), 2);
}

TEST_F(PlayerDataTest, EverySaveReachesTheDisk) {
    PlayerService::Instance().StartPlayStage(4);
    const auto onDisk = Json::parse(StoredRecordOnDisk());
    ASSERT_EQ(onDisk["StageList"].size(), 1u);
    EXPECT_EQ(onDisk["StageList"][0]["StageId"], 4);
}

// A save writes the record as it stood when it was saved, byte for byte its stored text,
// whatever the game changes afterwards; a save of an unchanged record (a launch reading
// its own text) writes no file.
TEST_F(PlayerDataTest, ASaveWritesTheRecordAsSavedAndAnUnchangedOneNothing) {
    auto& player = PlayerService::Instance();
    Data().TipsCount = 9;
    Data().DailyList.push_back("2024-3-7");
    const PlayerData saved = Data();
    player.Save();
    Data().TipsCount = 1;  // not saved
    Data().DailyList.clear();
    EXPECT_EQ(StoredRecordOnDisk(), PlayerDataText::Write(saved));

    const auto inode = [&] {
        Settings().WaitForBackgroundSave();
        struct stat st{};
        ::stat(Settings().FilePath().c_str(), &st);
        return st.st_ino;
    };
    player.Load();  // the stored text stands for the record again
    EXPECT_EQ(Data(), saved);
    const auto before = inode();
    player.Save();
    EXPECT_EQ(inode(), before);
    Data().TipsCount = 8;
    player.Save();
    EXPECT_NE(inode(), before);
    EXPECT_EQ(Json::parse(StoredRecordOnDisk())["TipsCount"], 8);
}

// The settings file holds the record's text as a JSON string; the store writes it escaped
// as it makes it, and the file must be byte for byte what the plain string gives, for text
// that needs escaping twice too.
TEST_F(PlayerDataTest, TheFileHoldsTheRecordExactlyAsItsPlainTextWould) {
    PlayerData d = PlayerData::CreateNew(1710489600123LL);
    d.StageList = {{1, 4, true, 2, false, true}, {2, 0, false, 1, true, false}};
    d.ThemeUserList = {{3, true, 1.0f / 3.0f, 2, 1, {3, 0}}};
    d.DownloadList = {"plain", "quote \" and back\\slash", "line\nbreak\t\x01",
                      "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5", "bad \xFF byte"};
    d.WatchAdData = std::vector<std::string>{"Stage__2", "\x7F"};
    framework::SettingComponent deferred(Dir() / "deferred");
    framework::SettingComponent plain(Dir() / "plain");
    deferred.SetInt("Before", 1);
    plain.SetInt("Before", 1);
    PlayerDataStore::Save(deferred, d);
    PlayerDataStore::Flush(deferred);
    plain.SetString(Constant::Player::PlayerData, PlayerDataText::Write(d));
    std::ifstream in(deferred.FilePath(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, plain.Serialize());
    std::string reason;
    const auto back = PlayerDataStore::Parse(
        framework::SettingComponent(Dir() / "deferred").GetString(Constant::Player::PlayerData),
        reason);
    ASSERT_TRUE(back) << reason;
    EXPECT_EQ(back->WatchAdData, d.WatchAdData);
}

TEST(PlayerDataKeys, DailyAndWatchAdKeys) {
    EXPECT_EQ(DailyKey(2024, 3, 7), "2024-3-7");
    EXPECT_NE(DailyKey(2024, 3, 1), DailyKey(2024, 3, 10));
    EXPECT_EQ(PlayerService::WatchAdStageKey(12), "Stage__12");
    EXPECT_EQ(PlayerService::WatchAdThemeKey(3, 5), "Theme_3_5");
}

}  // namespace
}  // namespace game
