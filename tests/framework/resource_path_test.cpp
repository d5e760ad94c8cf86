/*
 * Table-driven checks of two pure lookups on slash-separated asset names: which names may be used
 * at all, and which asset type a path's extension selects.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/AssetType.h"
#include "framework/ResourcePath.h"

using framework::AssetType;
using framework::ResourcePath;

TEST(ResourcePath, AcceptsRelativeAssetPathsAndRefusesEscapes) {
    struct Case {
        std::string name;
        bool valid;
    };
    // Dots are refused only when they form a whole path part, so "a/b..c/d.txt" passes while
    // "Assets/.." fails. Empty parts fail too, which covers a leading, doubled or trailing slash.
    // The NUL case passes its length, 13 = 8 + 1 + 4, because a plain literal would end at the NUL
    // and become the valid "Assets/x".
    const Case cases[] = {
        {"Assets/GameMain/QKResources/Modules/GameStage/Atlas/GameStage_12.atlas", true},
        {"versionlist.json", true},
        {"a/.hidden/b.txt", true},
        {"a/b..c/d.txt", true},
        {"", false},
        {"/etc/passwd", false},
        {"../secret.txt", false},
        {"Assets/../../x.txt", false},
        {"Assets/..", false},
        {"./Assets/x.txt", false},
        {"Assets//x.txt", false},
        {"Assets/", false},
        {"C:/Windows/x.txt", false},
        {"file://x.txt", false},
        {"Assets\\..\\x.txt", false},
        {std::string("Assets/x\0.txt", 13), false},
        {"Assets/x\n.txt", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResourcePath::IsValid(c.name), c.valid) << '"' << c.name << '"';
    }
}

TEST(ResourcePath, ExtensionChoosesTheAssetType) {
    EXPECT_EQ(framework::AssetTypeFromPath("A/B/GameStage_12.atlas"), AssetType::SpriteAtlas);
    EXPECT_EQ(framework::AssetTypeFromPath("A/UI/HomeForm.prefab"), AssetType::Template);
    EXPECT_EQ(framework::AssetTypeFromPath("A/DataTables/Txt/StageInfo.txt"), AssetType::Text);
    EXPECT_EQ(framework::AssetTypeFromPath("A/DataTables/Bytes/StageInfo.bytes"),
              AssetType::Binary);
    EXPECT_EQ(framework::AssetTypeFromPath("A/Sounds/click.ogg"), AssetType::AudioClip);
    EXPECT_EQ(framework::AssetTypeFromPath("A/x.png"), AssetType::Texture);
    EXPECT_EQ(framework::AssetTypeFromPath("A/x.mat"), AssetType::Any);
    // The dot belongs to the folder, so a search for the last dot in the whole path would wrongly
    // find "dir/noext" as the extension.
    EXPECT_EQ(framework::AssetTypeFromPath("A.dir/noext"), AssetType::Any);
}
