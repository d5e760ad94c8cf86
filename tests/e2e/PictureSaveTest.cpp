// Saving a finished picture from the real game: the first five stages are free, the others
// and every theme picture need one rewarded video the first time (remembered in the player
// record); a refused video saves nothing and says so; the saved file is a PNG of the
// picture in the album folder of the pictures folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "DialogFormTestBase.h"
#include "engine/PixelBuffer.h"
#include "game/gameplay/StageSuccessForm.h"
#include "game/home/ScreenshotForm.h"
#include "game/resources/DownloadManager.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;

class PictureSaveTest : public DialogFormTestBase {
protected:
    void SetUp() override {
        DialogFormTestBase::SetUp();
        if (HasFatalFailure()) return;
        ::setenv("XDG_PICTURES_DIR", (m_Dir / "Pictures").c_str(), 1);
        // Rewarded videos are answered as the test says; banners and interstitials fail.
        GameServiceLinks::Current().ShowAdToConfig = [this](AdsType type, const std::string& placement,
                                                            std::function<void(CallBackStatus)> done) {
            if (type != AdsType::AT_RewardVideo) {
                done(CallBackStatus::CALL_FALIED);
                return;
            }
            m_Ads.push_back(placement);
            done(m_AdAnswer);
        };
        PlayerService::Instance().Data.WatchAdData.reset();
    }
    void TearDown() override {
        DownloadManager::Instance().WaitForSaves();
        ::unsetenv("XDG_PICTURES_DIR");
        DialogFormTestBase::TearDown();
    }

    // Asks to save stage `id` (or theme picture tid/id) and reports whether the screenshot
    // form came up.
    bool Save(int id, int tid = -1) {
        if (tid < 0)
            DownloadManager::Instance().TryDownloadPicture(id, [this] { ++m_Granted; });
        else
            DownloadManager::Instance().TryDownloadPicture(tid, id, [this] { ++m_Granted; });
        for (int i = 0; i < kFormFrames && !IsOpen(UIFormId::ScreenshotForm); ++i) App().Step();
        const bool shown = IsOpen(UIFormId::ScreenshotForm);
        App().StepSeconds(3.0f);  // the shot animation closes the form
        return shown;
    }
    std::vector<fs::path> Saved() {
        DownloadManager::Instance().WaitForSaves();
        std::vector<fs::path> files;
        const fs::path album = m_Dir / "Pictures" / DownloadManager::AlbumName;
        if (!fs::is_directory(album)) return files;
        for (const auto& entry : fs::directory_iterator(album)) files.push_back(entry.path());
        return files;
    }

    std::vector<std::string> m_Ads;
    CallBackStatus m_AdAnswer = CallBackStatus::CALL_SUCCESS;
    int m_Granted = 0;
};

TEST_F(PictureSaveTest, TheFirstFiveStagesAreFreeLaterOnesNeedOneVideo) {
    EXPECT_TRUE(Save(5));
    EXPECT_TRUE(m_Ads.empty());

    m_AdAnswer = CallBackStatus::CALL_FALIED;
    EXPECT_FALSE(Save(6));
    EXPECT_EQ(m_Ads, std::vector<std::string>{"sp_003"});
    EXPECT_EQ(m_Messages, std::vector<std::string>{"ADLoadingKey"});
    EXPECT_FALSE(DownloadManager::Instance().HaveWatchAd(6));

    m_AdAnswer = CallBackStatus::CALL_SUCCESS;
    EXPECT_TRUE(Save(6));
    EXPECT_EQ(m_Ads.size(), 2u);
    EXPECT_EQ(m_Granted, 1);
    const auto& watched = *PlayerService::Instance().Data.WatchAdData;
    EXPECT_EQ(watched, std::vector<std::string>{"Stage__6"});
    EXPECT_TRUE(Save(6));
    EXPECT_EQ(m_Ads.size(), 2u);  // remembered: no second video

    // Theme pictures have no free ones, the first of an album included.
    EXPECT_TRUE(Save(0, 0));
    EXPECT_EQ(m_Ads.size(), 3u);
    EXPECT_TRUE(DownloadManager::Instance().HaveWatchAd(0, 0));
}

TEST_F(PictureSaveTest, TheSavedFileIsThePictureAsPng) {
    ASSERT_TRUE(Save(1));
    const std::vector<fs::path> files = Saved();
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].filename().string();
    EXPECT_EQ(name.rfind("Pictavo", 0), 0u) << name;
    EXPECT_EQ(name.size(), std::string("Pictavo").size() + 14 + 4) << name;
    EXPECT_EQ(files[0].extension(), ".png");
    const engine::PixelBuffer picture = engine::PixelBuffer::LoadPng(files[0].string());
    ASSERT_FALSE(picture.Empty());
    EXPECT_GT(picture.width, 100);
    EXPECT_GT(picture.height, 100);
    // The picture itself, not an empty canvas: its middle is opaque.
    EXPECT_GT(picture.At(picture.width / 2, picture.height / 2).a, 0.9f);
    fs::create_directories(PICTAVO_TEST_OUTPUT_DIR);
    fs::copy_file(files[0], fs::path(PICTAVO_TEST_OUTPUT_DIR) / "gallery_saved.png",
                  fs::copy_options::overwrite_existing);
}

TEST_F(PictureSaveTest, TheWinFormsDownloadButtonShowsItsAdTagUntilTheVideoWasWatched) {
    Start(6);
    WinBoard();
    auto& form = WaitFor<StageSuccessForm>(UIFormId::StageSuccessForm);
    for (int i = 0; i < kFormFrames && !form.ButtonsShown(); ++i) App().Step();
    App().StepSeconds(0.5f);
    ASSERT_TRUE(Active(form, "Panel/DownloadBtn"));
    EXPECT_TRUE(Active(form, "Panel/DownloadBtn/AdTag"));
    Shot("stage_success_download");
    TapAt(form, "Panel/DownloadBtn");
    for (int i = 0; i < kFormFrames && !IsOpen(UIFormId::ScreenshotForm); ++i) App().Step();
    EXPECT_TRUE(IsOpen(UIFormId::ScreenshotForm));
    EXPECT_EQ(m_Ads, std::vector<std::string>{"sp_003"});
    EXPECT_FALSE(Active(form, "Panel/DownloadBtn/AdTag"));
    App().StepSeconds(3.0f);
    EXPECT_EQ(Saved().size(), 1u);
}

}  // namespace
}  // namespace game::testing
