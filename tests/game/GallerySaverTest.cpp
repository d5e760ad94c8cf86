// Where the desktop gallery puts a saved picture: the XDG pictures folder (from the
// environment or user-dirs.dirs), else ~/Pictures; names that would leave the album folder
// are refused and nothing is written for them.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/PixelBuffer.h"
#include "game/resources/GallerySaver.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_Name(name) {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may no longer be valid after the environment changes.
        if (const char* old = std::getenv(name)) m_Old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // An empty m_Old means the variable did not exist before, so it is removed again and not set
    // to an empty string.
    ~ScopedEnv() {
        if (m_Old)
            ::setenv(m_Name, m_Old->c_str(), 1);
        else
            ::unsetenv(m_Name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* m_Name;
    std::optional<std::string> m_Old;
};

class GallerySaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep parallel runs and neighbouring tests out of each
        // other's folders.
        m_Home = fs::temp_directory_path() /
                 ("pictavo-gallery-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Home);
        fs::create_directories(m_Home / ".config");
    }
    void TearDown() override { fs::remove_all(m_Home); }
    void WriteUserDirs(const std::string& text) {
        std::ofstream(m_Home / ".config" / "user-dirs.dirs") << text;
    }

    fs::path m_Home;
};

TEST_F(GallerySaverTest, FindsThePicturesFolderTheDesktopNames) {
    struct Case {
        const char* what;
        std::optional<std::string> xdgPictures;
        std::string userDirs;
        fs::path expected;  // relative to the test home
    };
    // The first case names a different folder in each source, so it also proves that the
    // environment wins over the file.
    const Case cases[] = {
        {"environment", "HOMEDIR/Shots", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "Shots"},
        {"user-dirs.dirs", std::nullopt,
         "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "Bilder"},
        {"relative entry ignored", std::nullopt, "XDG_PICTURES_DIR=\"Bilder\"\n", "Pictures"},
        {"no entry", std::nullopt, "", "Pictures"},
    };
    ScopedEnv home("HOME", m_Home.string());
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    for (const Case& c : cases) {
        std::optional<std::string> pictures = c.xdgPictures;
        // The table cannot know the temporary home, so it holds a placeholder. The 7 passed to
        // substr is the length of "HOMEDIR", which turns "HOMEDIR/Shots" into the home path plus
        // "/Shots".
        if (pictures && pictures->rfind("HOMEDIR", 0) == 0)
            *pictures = m_Home.string() + pictures->substr(7);
        // Scoped to one pass of the loop, so the variable is put back before the next case sets or
        // unsets it.
        ScopedEnv xdg("XDG_PICTURES_DIR", pictures);
        WriteUserDirs(c.userDirs);
        EXPECT_EQ(GallerySaver::PicturesDir(), m_Home / c.expected) << c.what;
    }
}

TEST_F(GallerySaverTest, WritesAPngIntoTheAlbumAndRefusesNamesThatLeaveIt) {
    ScopedEnv xdg("XDG_PICTURES_DIR", (m_Home / "Pictures").string());
    engine::PixelBuffer image(4, 3);
    image.Fill(engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    std::string error;
    const fs::path saved =
        GallerySaver::SaveToPictures(image, "KVA", "Pictavo20240102030405", error);
    EXPECT_EQ(saved, m_Home / "Pictures" / "KVA" / "Pictavo20240102030405.png") << error;
    const engine::PixelBuffer back = engine::PixelBuffer::LoadPng(saved.string());
    EXPECT_EQ(back.width, 4);
    EXPECT_EQ(back.height, 3);

    // Each bad name is tried both as the file name and as the album name, since either one becomes
    // part of the path.
    for (const char* bad : {"", ".", "..", "../escape", "a/b", "a\\b", "C:evil", "line\nbreak"}) {
        error.clear();
        EXPECT_TRUE(GallerySaver::SaveToPictures(image, "KVA", bad, error).empty()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        EXPECT_TRUE(GallerySaver::SaveToPictures(image, bad, "x", error).empty()) << bad;
    }
    EXPECT_FALSE(fs::exists(m_Home / "escape.png"));
    // From the KVA album, "../escape" would land here, one folder up.
    EXPECT_FALSE(fs::exists(m_Home / "Pictures" / "escape.png"));
    // Nothing half-written is left beside the picture.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(m_Home / "Pictures" / "KVA"))
        ++files;
    // Only the picture saved first may be in the album, so the refused names left nothing there
    // either.
    EXPECT_EQ(files, 1);
    // A default-built buffer has no pixels to write, so it is refused even though its names are
    // valid.
    EXPECT_TRUE(GallerySaver::SaveToPictures(engine::PixelBuffer{}, "KVA", "empty", error).empty());
}

}  // namespace
}  // namespace game
