// Loading atlases from files: sprites with their rectangles, the once-only cache, the
// atlas-requested hook, and refusal of broken pages.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/AtlasCache.h"
#include "engine/Log.h"
#include "engine/PixelBuffer.h"
#include "engine/Sprite.h"
#include "engine/SpriteAtlas.h"

namespace {

namespace fs = std::filesystem;
using engine::AtlasCache;
using engine::SpriteAtlas;

// The cache and its request hook are static and so shared by all tests in the process. The fixture
// empties both before and after each test, and gives the test files a directory of their own.
class AtlasLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running in parallel apart. Tests within one process
        // reuse the same path, so TearDown has to remove it.
        m_Dir = fs::temp_directory_path() / ("pictavo_atlas_" + std::to_string(::getpid()));
        fs::create_directories(m_Dir);
        AtlasCache::Clear();
        AtlasCache::AtlasRequested().Clear();
    }
    void TearDown() override {
        AtlasCache::Clear();
        // Handlers may capture locals of the test by reference, as the hook test does. Left
        // registered, they would be called with dangling references by a later request.
        AtlasCache::AtlasRequested().Clear();
        fs::remove_all(m_Dir);
    }
    // Writes an opaque red page and its index side by side and returns the index path. The default
    // 64x32 matches what Index declares; another size produces a mismatch on purpose.
    std::string Write(const std::string& name, const std::string& json, int w = 64, int h = 32) {
        engine::PixelBuffer page(w, h);
        page.Fill(engine::Color(1, 0, 0, 1));
        page.SavePng((m_Dir / (name + ".png")).string());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the path is handed out.
        std::ofstream(m_Dir / (name + ".atlas")) << json;
        return (m_Dir / (name + ".atlas")).string();
    }
    // `name` becomes the page's file stem, so it has to equal the name given to Write unless a
    // missing page is wanted.
    static std::string Index(const std::string& name) {
        return R"({"format": "pictavo-atlas", "version": 1, "page": ")" + name +
               R"(.png", "width": 64, "height": 32, "sprites": [
                 {"name": "bg", "rect": [0, 0, 40, 30]},
                 {"name": "patch_1", "rect": [41, 0, 20, 10], "picture": [431, 220, 20, 10]}]})";
    }
    fs::path m_Dir;
};

TEST_F(AtlasLoad, LoadsSpritesOnceAndServesThemByName) {
    const std::string path = Write("GameStage_12", Index("GameStage_12"));
    auto atlas = AtlasCache::LoadFile(path);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->Name(), "GameStage_12");
    EXPECT_EQ(atlas->SpriteCount(), 2u);
    // Comparing shared pointers compares addresses, so this proves the same object came back and
    // not an equal copy.
    EXPECT_EQ(AtlasCache::LoadFile(path), atlas);  // loaded once

    auto patch = atlas->GetSprite("patch_1");
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(patch->TextureRect(), engine::Rect(41, 0, 20, 10));
    ASSERT_TRUE(patch->pictureRect.has_value());
    EXPECT_EQ(*patch->pictureRect, engine::Rect(431, 220, 20, 10));
    EXPECT_EQ(patch->GetTexture(), atlas->GetSprite("bg")->GetTexture());  // one shared page
    const auto frame = patch->Frame();
    // Texture coordinates are pixels divided by the page size: x 41 of 64, width 20 of 64, height
    // 10 of 32.
    EXPECT_FLOAT_EQ(frame.uv.x, 41.0f / 64);
    EXPECT_FLOAT_EQ(frame.uv.w, 20.0f / 64);
    EXPECT_FLOAT_EQ(frame.uv.h, 10.0f / 32);
    EXPECT_EQ(atlas->GetSprite("nope"), nullptr);

    // The grey page keeps alpha and carries the luminance of red.
    const engine::Color grey = patch->GreyTexture().Pixels().At(45, 5);
    // The sampled pixel (45, 5) lies inside patch_1, which covers x 41 to 60 and y 0 to 9. Pure
    // red has no green, so equal channels show that the page was converted.
    EXPECT_NEAR(grey.r, grey.g, 1e-6f);
    // 77/255 is about 0.302, the share of red in luminance; the tolerance leaves room for 8-bit
    // rounding.
    EXPECT_NEAR(grey.r, 77.0f / 255, 0.01f);
    EXPECT_FLOAT_EQ(grey.a, 1.0f);
}

// Each file gets one stage further than the one before: no index, no page, a page that cannot be
// decoded, then a page of the wrong size.
TEST_F(AtlasLoad, BrokenFilesAreRefusedWithFileAndReason) {
    std::string error;
    EXPECT_EQ(SpriteAtlas::LoadFile((m_Dir / "Missing.atlas").string(), error), nullptr);
    EXPECT_EQ(error, "Missing.atlas: cannot be read");

    // The index is written directly, without Write, so that no page is created for it.
    const std::string noPage = (m_Dir / "NoPage.atlas").string();
    std::ofstream(noPage) << Index("Elsewhere");
    EXPECT_EQ(SpriteAtlas::LoadFile(noPage, error), nullptr);
    EXPECT_EQ(error, "NoPage.atlas: page 'Elsewhere.png' is missing");

    const std::string badPng = Write("BadPng", Index("BadPng"));
    // Write has just saved a valid PNG here; truncating replaces its content while the file itself
    // stays present.
    std::ofstream(m_Dir / "BadPng.png", std::ios::trunc) << "not a png";
    EXPECT_EQ(SpriteAtlas::LoadFile(badPng, error), nullptr);
    EXPECT_EQ(error, "BadPng.atlas: page 'BadPng.png' is not a readable PNG");

    const std::string small = Write("Small", Index("Small"), 32, 32);
    EXPECT_EQ(SpriteAtlas::LoadFile(small, error), nullptr);
    EXPECT_NE(error.find("Small.atlas: page 'Small.png' is 32x32"), std::string::npos) << error;

    // The cache's loader takes no error argument and logs the reason instead, so the capture must
    // exist before the call.
    engine::LogCapture capture;
    EXPECT_EQ(AtlasCache::LoadFile(small), nullptr);
    EXPECT_TRUE(capture.Contains("Small.atlas: page 'Small.png' is 32x32"));
    EXPECT_EQ(AtlasCache::Count(), 0u);
}

TEST_F(AtlasLoad, RequestForAnAtlasNotLoadedGoesThroughTheHook) {
    const std::string path = Write("Common", Index("Common"));
    std::vector<std::string> asked;
    // Keeps the callback so the test can answer later, as a handler that loads in the background
    // would.
    engine::AtlasCache::AtlasCallback pending;
    AtlasCache::AtlasRequested().Add(
        [&](const std::string& name, const AtlasCache::AtlasCallback& done) {
            asked.push_back(name);
            pending = done;
        });

    std::shared_ptr<SpriteAtlas> got;
    AtlasCache::Request("Common", [&](std::shared_ptr<SpriteAtlas> a) { got = a; });
    // Must hold before `pending` is called: invoking an empty std::function throws.
    ASSERT_EQ(asked, std::vector<std::string>{"Common"});
    EXPECT_EQ(got, nullptr);  // waits for the handler

    std::string error;
    pending(SpriteAtlas::LoadFile(path, error));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(AtlasCache::Find("Common"), got);  // handed-back atlases are cached

    // Cached now: answered at once, without asking again.
    std::shared_ptr<SpriteAtlas> again;
    AtlasCache::Request("Common", [&](std::shared_ptr<SpriteAtlas> a) { again = a; });
    EXPECT_EQ(again, got);
    EXPECT_EQ(asked.size(), 1u);

    // A failed load answers null and leaves nothing cached, so a later request asks again.
    bool answered = false;
    // This request goes through the hook again and replaces `pending` with its own callback, which
    // the null below then answers.
    AtlasCache::Request("Home", [&](std::shared_ptr<SpriteAtlas> a) {
        answered = true;
        EXPECT_EQ(a, nullptr);
    });
    pending(nullptr);
    // The flag tells a callback that received null from one that never ran.
    EXPECT_TRUE(answered);
    AtlasCache::Request("Home", [](std::shared_ptr<SpriteAtlas>) {});
    EXPECT_EQ(asked.back(), "Home");
    // One request for Common and two for Home; the cached Common added none.
    EXPECT_EQ(asked.size(), 3u);
}

}  // namespace
