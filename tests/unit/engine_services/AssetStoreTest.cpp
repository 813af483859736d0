/*
 * Lays out small asset trees in a temporary folder, indexes them and looks files up by kind and
 * base name. The index returns its problems as a list of messages instead of throwing, so the
 * tests check both that list and what can still be found afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TestPaths.h"
#include "engine/assets/AssetStore.h"

using engine::AssetKind;
using engine::AssetStore;
namespace fs = std::filesystem;

namespace {
// Creates the parent folders first, since opening a stream does not. One byte is enough, because
// indexing goes by folder, name and extension.
void Touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}
}  // namespace

TEST(AssetStore, IndexesEachKindByBaseNameFromItsFolder) {
    testpaths::TempDir dir;
    const fs::path& r = dir.Path();
    Touch(r / "sprites/icons/relax.png");
    Touch(r / "audio/BtnClick.wav");
    Touch(r / "audio/music/RelaxBgm.ogg");
    Touch(r / "ui/OrderPanel.json");
    Touch(r / "ui/README.md");  // not a template
    Touch(r / "anim/tuzi.json");
    Touch(r / "sprites/relax.txt");  // wrong extension for its folder
    Touch(r / "other/relax.png");    // not a store folder

    AssetStore store;
    // The three stray files are passed over silently: none is reported. Had either stray "relax"
    // been taken as a sprite, it would have clashed with the icon.
    EXPECT_TRUE(store.Index(r).empty());
    ASSERT_NE(store.Find(AssetKind::Sprite, "relax"), nullptr);
    EXPECT_EQ(store.Find(AssetKind::Sprite, "relax")->path, r / "sprites/icons/relax.png");
    EXPECT_NE(store.Find(AssetKind::Audio, "BtnClick"), nullptr);
    EXPECT_NE(store.Find(AssetKind::Audio, "RelaxBgm"), nullptr);
    EXPECT_NE(store.Find(AssetKind::Template, "OrderPanel"), nullptr);
    EXPECT_NE(store.Find(AssetKind::Clip, "tuzi"), nullptr);
    EXPECT_EQ(store.Find(AssetKind::Template, "README"), nullptr);
    // Lookups stay within one kind, so the sprite "relax" is not found as audio.
    EXPECT_EQ(store.Find(AssetKind::Audio, "relax"), nullptr);
    EXPECT_EQ(store.All(AssetKind::Sprite).size(), 1u);
}

TEST(AssetStore, SameNameInOneKindIsAnErrorNamingBothFilesAndTheFirstWins) {
    testpaths::TempDir dir;
    const fs::path& r = dir.Path();
    Touch(r / "sprites/a/gold.png");
    Touch(r / "sprites/b/gold.png");
    Touch(r / "audio/gold.wav");  // another kind may share the name
    Touch(r / "audio/get.wav");
    Touch(r / "audio/get.ogg");

    AssetStore store;
    auto problems = store.Index(r);
    ASSERT_EQ(problems.size(), 2u);
    // Audio problems come before sprite problems. A message holds both paths, so whoever reads it
    // can see which file to rename.
    EXPECT_NE(problems[0].find((r / "audio/get.ogg").string()), std::string::npos);
    EXPECT_NE(problems[0].find((r / "audio/get.wav").string()), std::string::npos);
    EXPECT_NE(problems[1].find((r / "sprites/a/gold.png").string()), std::string::npos);
    EXPECT_NE(problems[1].find((r / "sprites/b/gold.png").string()), std::string::npos);
    // The clash does not remove the name; the file under "a" stays usable.
    EXPECT_EQ(store.Find(AssetKind::Sprite, "gold")->path, r / "sprites/a/gold.png");
    EXPECT_NE(store.Find(AssetKind::Audio, "gold"), nullptr);
}

TEST(AssetStore, MissingFolderIsReportedAndLeavesAnEmptyIndex) {
    AssetStore store;
    auto problems = store.Index("/nonexistent/zt-assets");
    // A missing root gives one message with its path, and later lookups return null as for any
    // unknown name.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("/nonexistent/zt-assets"), std::string::npos);
    EXPECT_EQ(store.Find(AssetKind::Sprite, "x"), nullptr);
}
