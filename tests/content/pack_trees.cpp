// The packer: shipped and server trees from a small generated content folder; the version
// list matches the files and passes the framework's own checks; reruns are byte-identical.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "contentpack/ContentLayout.h"
#include "contentpack/DictionarySet.h"
#include "contentpack/FileUtil.h"
#include "contentpack/Hashing.h"
#include "contentpack/Packer.h"
#include "contentpack/TableSet.h"
#include "framework/FileHash.h"
#include "framework/VersionList.h"

namespace {

namespace fs = std::filesystem;
using contentpack::ContentLayout;
using contentpack::Diagnostics;
using contentpack::Packer;

const fs::path kAssets = fs::path(PICTAVO_SOURCE_DIR) / "assets";

// Binary mode keeps "\n" as one byte on every platform, so lengths and hashes do not depend on the
// system.
void Put(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// gen/data from the real sources, plus a handful of picture atlases and one sound.
// Each test gets its own folder: ctest runs the tests of this file in parallel.
fs::path MakeContent(const std::string& name) {
    // Works only inside a running test, since current_test_info() is null otherwise. The name
    // argument lets one test hold two separate folders.
    const fs::path dir =
        fs::path(PICTAVO_TEST_OUTPUT_DIR) /
        (name + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    Diagnostics diagnostics;
    const fs::path data = dir / "gen/data";
    contentpack::TableSet::Load(kAssets / "DataTables", diagnostics)
        .Write(data / ContentLayout::DataTablesFolder(), diagnostics);
    contentpack::DictionarySet::Load(kAssets / "Localization", diagnostics)
        .Write(data / ContentLayout::ResourcesRoot(), data / ContentLayout::BuiltinDictionaryFile(),
               diagnostics);
    // An ASSERT cannot be used here, because it returns without a value and this function has to
    // return a path.
    EXPECT_FALSE(diagnostics.HasErrors()) << diagnostics.Joined();
    Put(data / "tablegen.stamp", "ok\n");
    const fs::path modules = dir / "gen/pictures" / ContentLayout::ResourcesRoot() / "Modules";
    for (const std::string atlas :
         {"GameStage_9", "GameStage_10", "GameStageS_1", "GameStageS_2", "GameTheme_2_1",
          "GameTheme_2_2", "GameTheme_1_5", "GameThemeCover_1", "GameThemeCover_3",
          "GameThemeCover_Theme", "GameDaily_20230915"}) {
        // Cuts at the first underscore, so "GameTheme_2_1" goes into the folder "GameTheme".
        const std::string folder = atlas.substr(0, atlas.find('_'));
        // The atlas name is part of the content, so a file packed under another atlas's name would
        // differ in its bytes.
        Put(modules / folder / "Atlas" / (atlas + ".atlas"), "{\"page\":\"" + atlas + ".png\"}");
        Put(modules / folder / "Atlas" / (atlas + ".png"), "png of " + atlas);
    }
    // Lies beside the picture tree, not in it; the shipped tree is later expected not to hold it.
    Put(dir / "gen/pictures/manifest.json", "{}");
    return dir;
}

// Game version 1.2.3 and resource version 4 together give the folder name 1_2_3_4 that the tests
// look for. The address must come back unchanged in the version documents.
contentpack::PackOptions Options(const fs::path& dir) {
    contentpack::PackOptions options;
    options.contentDir = dir;
    options.assetsDir = kAssets;
    options.serverUrl = "http://127.0.0.1:8080/";
    options.gameVersion = "1.2.3";
    options.resourceVersion = 4;
    return options;
}

// Maps each relative name to the file's bytes, so comparing two snapshots finds missing files,
// extra files and changed content alike.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& name : contentpack::ListFilesRecursive(root)) {
        files[name] = *contentpack::ReadFile(root / name);
    }
    return files;
}

// Builds fresh content and runs the packer before each test, so the tests can inspect the results
// or add files without affecting one another.
class PackTrees : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = MakeContent("pack_trees");
        Packer packer(Options(m_Dir));
        Diagnostics diagnostics;
        // A fatal failure in SetUp() keeps the test body from running, so no test reads a tree
        // that was not packed.
        ASSERT_TRUE(packer.Run(diagnostics)) << diagnostics.Joined();
        m_Resources = m_Dir / "resources";
        m_Server = m_Dir / "server";
        m_Folder = m_Server / "1_2_3_4/Android";
    }
    // Looks for the .atlas file only; the .png beside it is not checked.
    bool Shipped(const std::string& atlas) const {
        const std::string folder = atlas.substr(0, atlas.find('_'));
        return fs::exists(m_Resources / ContentLayout::ResourcesRoot() / "Modules" / folder /
                          "Atlas" / (atlas + ".atlas"));
    }

    fs::path m_Dir, m_Resources, m_Server, m_Folder;
};

TEST_F(PackTrees, ShippedTreeHoldsBaseAndTheShippedPicturesOnly) {
    // This list and the next one together cover all the atlases MakeContent() creates. Stage 9
    // ships and stage 10 does not, a pair that a limit compared as text would get wrong, since
    // "10" sorts before "9".
    for (const char* atlas : {"GameStage_9", "GameStageS_1", "GameTheme_2_1", "GameTheme_1_5",
                              "GameThemeCover_1", "GameThemeCover_Theme"}) {
        EXPECT_TRUE(Shipped(atlas)) << atlas;
    }
    for (const char* atlas : {"GameStage_10", "GameStageS_2", "GameTheme_2_2", "GameThemeCover_3",
                              "GameDaily_20230915"}) {
        EXPECT_FALSE(Shipped(atlas)) << atlas;
    }
    const fs::path root = m_Resources / ContentLayout::ResourcesRoot();
    EXPECT_TRUE(fs::exists(root / "DataTables/Bytes/StageInfo.bytes"));
    EXPECT_TRUE(fs::exists(root / "DataTables/Txt/UIFormInfo.txt"));
    EXPECT_TRUE(fs::exists(root / "Localization/Japanese/Dictionaries/Default.json"));
    EXPECT_TRUE(fs::exists(root / "Fonts/Berlin Sans FB Demi.ttf"));
    EXPECT_TRUE(fs::exists(m_Resources / ContentLayout::BuiltinDictionaryFile()));
    EXPECT_FALSE(fs::exists(m_Resources / "manifest.json"));
}

TEST_F(PackTrees, VersionListMatchesEveryServerFile) {
    const auto text = contentpack::ReadFile(m_Folder / framework::VersionList::kFileName);
    // Stops the test here if the list could not be read, because the next line dereferences it.
    ASSERT_TRUE(text);
    std::string error;
    const auto list = framework::VersionList::Parse(*text, "versionlist.json", error);
    ASSERT_TRUE(list) << error;
    EXPECT_EQ(list->InternalResourceVersion(), 4);
    // Collects the listed names for the opposite check below: the first loop goes from list to
    // files, the second from files to list.
    std::set<std::string> listed;
    for (const auto& file : list->Files()) {
        EXPECT_TRUE(Packer::IsSafeName(file.name)) << file.name;
        const auto content = contentpack::ReadFile(m_Folder / file.name);
        ASSERT_TRUE(content) << file.name;
        EXPECT_EQ(file.length, static_cast<std::int64_t>(content->size())) << file.name;
        // Computed again from the bytes on disk, so a file changed after its hash was recorded
        // would show up.
        EXPECT_EQ(file.hash, static_cast<std::uint32_t>(contentpack::Hashing::Crc32(*content)))
            << file.name;
        listed.insert(file.name);
    }
    // Every served file is listed, and nothing built into the application is served.
    for (const auto& name : contentpack::ListFilesRecursive(m_Folder)) {
        // A rfind() from position 0 is a test for a prefix, so it skips both versionlist.json and
        // its .gz copy. The list does not describe itself.
        if (name.rfind("versionlist.json", 0) == 0) continue;
        EXPECT_TRUE(listed.contains(name)) << name;
    }
    EXPECT_FALSE(listed.contains(ContentLayout::BuiltinDictionaryFile()));
    // The .atlas and the .png of one picture. Neither of these two groups ships with the
    // application, so the server has to offer both files.
    ASSERT_EQ(list->GroupFiles("GameStage_10").size(), 2u);
    ASSERT_EQ(list->GroupFiles("GameDaily_20230915").size(), 2u);
    EXPECT_TRUE(list->HasGroup("Base"));
}

TEST_F(PackTrees, VersionDocumentsPointAtTheTree) {
    const auto record =
        nlohmann::json::parse(*contentpack::ReadFile(m_Server / "version_1_2_3/VersionInfo.json"));
    const auto list = *contentpack::ReadFile(m_Folder / "versionlist.json");
    const auto zipped = *contentpack::ReadFile(m_Folder / "versionlist.json.gz");
    EXPECT_EQ(record["InternalResourceVersion"], 4);
    EXPECT_EQ(record["LatestGameVersion"], "1.2.3");
    EXPECT_EQ(record["GameUpdateUrl"], "http://127.0.0.1:8080/");
    // The length and hash are those of the plain list; the zip length is that of the .gz file.
    EXPECT_EQ(record["VersionListLength"], list.size());
    EXPECT_EQ(record["VersionListHashCode"], contentpack::Hashing::Crc32(list));
    EXPECT_EQ(record["VersionListZipLength"], zipped.size());
    const auto document =
        nlohmann::json::parse(*contentpack::ReadFile(m_Server / "version_1_2_3/versionInfo.txt"));
    // Leads from this document to the record checked above: the server address, then the version
    // folder and the file name.
    EXPECT_EQ(document["release"]["mCheckVersionUrl"],
              "http://127.0.0.1:8080/version_1_2_3/VersionInfo.json");
    EXPECT_EQ(document["debug"]["mResourceVersionName"], "1_2_3_4");
    const auto builtin = nlohmann::json::parse(
        *contentpack::ReadFile(m_Resources / ContentLayout::BuiltinFolder() / "VersionInfo.json"));
    // Compares parsed values, so spacing and the order of members do not matter.
    EXPECT_EQ(builtin, record);
}

// Writes the documents for a second address into a separate folder, checks every address field,
// then puts the old addresses back into the record and compares it with the packed one.
TEST_F(PackTrees, DocumentsForAnotherAddressChangeOnlyTheAddresses) {
    const fs::path out = m_Dir / "served";
    Diagnostics diagnostics;
    ASSERT_TRUE(
        Packer::WriteVersionDocumentsFor(m_Server, "http://10.0.0.7:9000/", out, diagnostics))
        << diagnostics.Joined();
    const auto read = [](const fs::path& file) {
        return nlohmann::json::parse(*contentpack::ReadFile(file));
    };
    auto record = read(out / "version_1_2_3/VersionInfo.json");
    auto document = read(out / "version_1_2_3/versionInfo.txt");
    EXPECT_EQ(record["GameUpdateUrl"], "http://10.0.0.7:9000/");
    EXPECT_EQ(record["GameUpdateTestUrl"], "http://10.0.0.7:9000/");
    for (const char* member : {"release", "debug"}) {
        for (const char* key :
             {"mCheckVersionUrl", "mCheckVersionIosUrl", "mCheckVersionAndroidUrl"}) {
            EXPECT_EQ(document[member][key], "http://10.0.0.7:9000/version_1_2_3/VersionInfo.json")
                << member << " " << key;
        }
    }
    // Everything else, the list's lengths and hashes among it, stays as built.
    for (const char* key : {"GameUpdateUrl", "GameUpdateTestUrl"})
        record[key] = "http://127.0.0.1:8080/";
    // With the two address fields restored, a single comparison covers all the remaining members
    // of the record.
    EXPECT_EQ(record, read(m_Server / "version_1_2_3/VersionInfo.json"));
    EXPECT_EQ(document["release"]["mResourceVersionName"], "1_2_3_4");

    // A fresh object, so an error found in it can only come from this call. The "gen" folder holds
    // no packed version documents, and the call must both return false and report that.
    Diagnostics empty;
    EXPECT_FALSE(Packer::WriteVersionDocumentsFor(m_Dir / "gen", "http://h/", out, empty));
    EXPECT_TRUE(empty.HasErrors());
}

TEST_F(PackTrees, RerunsAreByteIdenticalAndDropStaleFiles) {
    const auto resources = Snapshot(m_Resources);
    const auto server = Snapshot(m_Server);
    // The second run works in a different folder, so a path that leaked into the output would make
    // the snapshots differ.
    const fs::path other = MakeContent("pack_trees_again");
    // Has to come after MakeContent(), which empties the folder. Both stale files lie where the
    // packer writes, and either one left behind would be an extra entry in the snapshot.
    Put(other / "server/0_9_9_1/Android/old.png", "stale");
    Put(other / "resources/Assets/old.txt", "stale");
    Diagnostics diagnostics;
    ASSERT_TRUE(Packer(Options(other)).Run(diagnostics)) << diagnostics.Joined();
    EXPECT_EQ(Snapshot(other / "resources"), resources);
    EXPECT_EQ(Snapshot(other / "server"), server);
}

TEST(PackNames, UnsafeNamesAreRefused) {
    // Covers an empty name, an absolute path, parent steps, an empty segment, a backslash, a drive
    // letter, a "." segment and a trailing slash.
    for (const char* name :
         {"", "/etc/passwd", "a/../b", "..", "a//b", "a\\b", "C:/x", "a/./b", "a/"}) {
        EXPECT_FALSE(Packer::IsSafeName(name)) << name;
    }
    // Spaces are allowed, and a shipped font needs them.
    EXPECT_TRUE(Packer::IsSafeName("Assets/GameMain/QKResources/Fonts/Berlin Sans FB Demi.ttf"));
    EXPECT_EQ(Packer::ResourceVersionName("2.3.4", 17), "2_3_4_17");
    // A game version with two parts instead of three gives an empty name.
    EXPECT_EQ(Packer::ResourceVersionName("2.3", 17), "");
}

TEST(PackNames, PictureGroupsComeFromAtlasNames) {
    // The group is the file name without its extension, so the .png and the .atlas of one picture
    // fall into the same group.
    EXPECT_EQ(ContentLayout::PictureGroup(
                  "Assets/GameMain/QKResources/Modules/GameStage/Atlas/GameStage_12.png"),
              "GameStage_12");
    // This path also runs through Modules and Atlas, yet it yields no group.
    EXPECT_EQ(
        ContentLayout::PictureGroup("Assets/GameMain/QKResources/Modules/Common/Atlas/x/y.png"),
        "");
    EXPECT_EQ(ContentLayout::PictureGroup("Assets/GameMain/QKResources/Fonts/a.ttf"), "");
}

}  // namespace

namespace {

// The tree the build produced, when content is built in this configuration.
TEST(PackBuiltTree, ServedFilesMatchTheirVersionList) {
    const fs::path server = fs::path(PICTAVO_CONTENT_DIR) / "server";
    std::vector<fs::path> lists;
    for (const auto& name : contentpack::ListFilesRecursive(server)) {
        // Compares the last part of the path only, so a list is found at any depth and the .gz
        // copy is passed over.
        if (fs::path(name).filename() == framework::VersionList::kFileName)
            lists.push_back(server / name);
    }
    // A build without packed content skips the test instead of failing it.
    if (lists.empty()) GTEST_SKIP() << "no packed content in " << server;
    ASSERT_EQ(lists.size(), 1u) << "one resource version is served";
    std::string error;
    const auto list =
        framework::VersionList::Parse(*contentpack::ReadFile(lists[0]), "versionlist.json", error);
    ASSERT_TRUE(list) << error;
    for (const auto& file : list->Files()) {
        const fs::path path = lists[0].parent_path() / file.name;
        // The size is checked first and is fatal, so a file of the wrong length is not hashed.
        ASSERT_EQ(static_cast<std::int64_t>(fs::file_size(path)), file.length) << file.name;
        // Uses the framework's hash of the file, where the fixture's test uses the packer's, so
        // the two have to agree on the same list.
        const auto hash = framework::FileHash::Crc32OfFile(path);
        EXPECT_EQ(hash, file.hash) << file.name;
    }
}

}  // namespace
