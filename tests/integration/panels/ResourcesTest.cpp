/*
 * Checks asset lookup, instancing, sprite caching, object pooling and the picture references
 * inside the data files. Most tests build a GameHarness first and then go through the singletons,
 * so they run against the main asset store. The data checks parse whole templates and clips as
 * JSON, walk them recursively to collect names, and hold those names against the store. The sprite
 * border test works on a store of its own over a temporary directory and needs no harness.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "services/GameObjectPool.h"
#include "services/ResourcesManager.h"
#include "TestPaths.h"
#include "engine/GameObject.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/TemplateLibrary.h"

TEST(Resources, EveryTemplateReadsAndBuilds) {
    GameHarness h;
    auto problems = engine::TemplateLibrary::Main().CheckAll();
    // The message is streamed only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    auto templates = engine::AssetStore::Main().All(engine::AssetKind::Template);
    // Without a lower bound the loop below would pass on an empty store.
    EXPECT_GE(templates.size(), 5u);
    for (const engine::AssetEntry* e : templates) {
        engine::GameObject* go =
            ResourcesManager::Instance()->GetObjInstance(e->name, h.ui().popTrans->gameObject());
        ASSERT_NE(go, nullptr) << e->name;
        // An instance carries the template's name plus "(Clone)", the same name the pool test
        // below finds as its key.
        EXPECT_EQ(go->name, e->name + "(Clone)");
    }
}

TEST(Resources, IndexKeepsTheFirstOfTwoAssetsNamedAlike) {
    GameHarness h;
    ResourcesManager& res = *ResourcesManager::Instance();
    const engine::AssetEntry* first = res.GetResByName("ui_panel");
    ASSERT_NE(first, nullptr);
    // The twin has the same name but another path. Comparing pointers afterwards shows that the
    // lookup still answers with the first entry and not with an equal-looking one.
    engine::AssetEntry twin{engine::AssetKind::Template, "ui_panel", "other/ui_panel.json"};
    res.AddRes("other", {&twin});
    EXPECT_TRUE(
        h.Logged("添加资源:ui_panel失败！原因：同一文件下存在同名资源：文件名：other 资源名：ui_panel"));
    EXPECT_EQ(res.GetResByName("ui_panel"), first);

    // Removing an unknown list and looking up an unknown name are both survivable: each leaves a
    // log line, and the lookup returns null.
    res.RemoveRes("no_such_list");
    EXPECT_TRUE(h.Logged("无法移除一个不存在的资源列表:no_such_list"));
    EXPECT_EQ(res.GetResByName("no_such_res"), nullptr);
    EXPECT_TRUE(h.Logged("查找资源失败：res:no_such_res"));

    // An instance looks its template up the same way, so a missing one logs both lines.
    h.ClearLog();
    EXPECT_EQ(res.GetObjInstance("no_such_template"), nullptr);
    EXPECT_TRUE(h.Logged("查找资源失败：res:no_such_template"));
    EXPECT_TRUE(h.Logged("不能实例化空的资源：res:no_such_template"));
}

TEST(Resources, SpritesAreMadeOnceAndAMissingOneIsLoggedOnce) {
    GameHarness h;
    ResourcesManager& res = *ResourcesManager::Instance();
    const Sprite* gold = res.GetSpriteByName("img_gold");
    ASSERT_NE(gold, nullptr);
    // The same pointer comes back, so the second request is answered with the sprite made by the
    // first.
    EXPECT_EQ(res.GetSpriteByName("img_gold"), gold);
    EXPECT_GT(gold->width, 0);
    EXPECT_EQ(gold->pivot.x, 0.5f);
    // A template is not a picture.
    EXPECT_EQ(res.GetSpriteByName("TipsPanel"), nullptr);

    // Starts the count from an empty log, since the two failed lookups below must add one line
    // between them.
    h.ClearLog();
    EXPECT_EQ(res.GetSpriteByName("no_such_sprite"), nullptr);
    EXPECT_EQ(res.GetSpriteByName("no_such_sprite"), nullptr);
    int lines = 0;
    // The comparison adds 1 for a line that holds the name and 0 otherwise, so a line naming it
    // twice still counts once.
    for (const auto& l : h.LogLines()) lines += l.find("no_such_sprite") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST(Pool, ReturnedObjectIsReusedUnderTheNewParentAndDestroyedOnesAreSkipped) {
    GameHarness h;
    GameObjectPool& pool = GameObjectPool::Instance();
    // Two live objects serve as parents, so the second GetInstance has to move the item and not
    // just switch it on again.
    engine::GameObject* a = h.ui().baseTrans->gameObject();
    engine::GameObject* b = h.ui().topTrans->gameObject();

    engine::GameObject* item = pool.GetInstance("HelpRewardItem", a);
    ASSERT_NE(item, nullptr);
    pool.ReturnInstance(item);
    pool.ReturnInstance(item);  // only kept once
    EXPECT_FALSE(item->activeSelf());
    // GetInstance takes the bare template name, but the returned object is filed under its
    // instance name with "(Clone)". One entry after two returns means it cannot be handed out to
    // two users.
    EXPECT_EQ(pool.mObjDic["HelpRewardItem(Clone)"].size(), 1u);
    EXPECT_EQ(pool.GetInstance("HelpRewardItem", b), item);
    EXPECT_TRUE(item->activeSelf());
    EXPECT_EQ(item->parent(), b);

    pool.ReturnInstance(item);
    // The item is destroyed while the pool still holds it. The handle turns false once the object
    // is gone, which tells that the next GetInstance meets a dead entry.
    engine::Handle<engine::GameObject> gone(item);
    engine::GameObject::Destroy(item);
    h.Advance(0.02);
    EXPECT_FALSE(gone);
    // Comparing fresh with item would prove nothing, because a freed address can be used again.
    // The state and the parent are checked instead.
    engine::GameObject* fresh = pool.GetInstance("HelpRewardItem", b);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeSelf());
    EXPECT_EQ(fresh->parent(), b);

    // A return with a delay leaves the object in use until the time is up: still active after 0.3
    // s, inactive after 0.6 s.
    pool.ReturnInstance(fresh, 0.5f);
    h.Advance(0.3);
    EXPECT_TRUE(fresh->activeSelf());
    h.Advance(0.3);
    EXPECT_FALSE(fresh->activeSelf());
}

namespace {
// Gathers the string values at any depth. Object keys, numbers, booleans and nulls are passed
// over, so {"a": "x", "b": ["y", 1]} gives x and y.
void CollectStrings(const nlohmann::json& j, std::vector<std::string>& names) {
    if (j.is_string()) names.push_back(j.get<std::string>());
    if (j.is_array() || j.is_object())
        for (const auto& v : j) CollectStrings(v, names);
}

// Sprite names anywhere in a template or clip: under "sprite"/"sprites"/"frames" keys (plain or
// as keyframes) and the part → sprite maps of "skins".
void CollectSpriteNames(const nlohmann::json& j, std::vector<std::string>& names) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            // Below one of these keys every string is taken as a sprite name; elsewhere the walk
            // only goes deeper. {"image": {"sprite": "x"}, "text": "y"} gives x alone.
            if (key == "sprite" || key == "sprites" || key == "frames" || key == "skins")
                CollectStrings(it.value(), names);
            else
                CollectSpriteNames(it.value(), names);
        }
    } else if (j.is_array()) {
        for (const auto& v : j) CollectSpriteNames(v, names);
    }
}

// Every asset of one kind in the main store, read as JSON.
std::vector<std::pair<std::string, nlohmann::json>> ReadAll(engine::AssetKind kind) {
    std::vector<std::pair<std::string, nlohmann::json>> out;
    for (const engine::AssetEntry* e : engine::AssetStore::Main().All(kind)) {
        std::ifstream in(e->path);
        // With exceptions switched off, a malformed or unreadable file becomes a discarded value.
        // That is neither object nor array, so the walkers find nothing in it and the minimum
        // counts in the tests guard against a silent pass.
        out.emplace_back(e->name, nlohmann::json::parse(in, nullptr, false));
    }
    return out;
}
}  // namespace

TEST(Resources, EverySpriteATemplateOrClipNamesExists) {
    GameHarness h;
    auto& store = engine::AssetStore::Main();
    std::vector<std::string> missing;
    // Counts every name found, with repeats and empty ones. Empty names are not looked up in the
    // store.
    size_t checked = 0;
    for (auto kind : {engine::AssetKind::Template, engine::AssetKind::Clip}) {
        for (const auto& [asset, json] : ReadAll(kind)) {
            std::vector<std::string> names;
            CollectSpriteNames(json, names);
            checked += names.size();
            for (const auto& n : names)
                if (!n.empty() && !store.Find(engine::AssetKind::Sprite, n)) missing.push_back(asset + ": " + n);
        }
    }
    EXPECT_GT(checked, 20u) << "the walk found no sprite names at all";
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

namespace {
// Images drawn "sliced" anywhere in a template, with whether the node sets its own borders.
void CollectSlicedImages(const nlohmann::json& j, std::vector<std::pair<std::string, bool>>& out) {
    if (j.is_object()) {
        auto image = j.find("image");
        // The border flag only tells whether the node has the key; the values under it are not
        // examined.
        if (image != j.end() && image->is_object() && image->value("type", "") == "sliced")
            out.emplace_back(image->value("sprite", ""), image->contains("border"));
        // Goes on into the children even after a match, so sliced images nested below this node
        // are found too.
        for (const auto& v : j) CollectSlicedImages(v, out);
    } else if (j.is_array()) {
        for (const auto& v : j) CollectSlicedImages(v, out);
    }
}
}  // namespace

// A sliced image without borders is stretched whole, and its rounded corners turn into ovals.
TEST(Resources, EverySlicedImageHasBorders) {
    GameHarness h;
    auto& store = engine::AssetStore::Main();
    std::vector<std::string> bare;
    size_t checked = 0;
    for (const auto& [asset, json] : ReadAll(engine::AssetKind::Template)) {
        std::vector<std::pair<std::string, bool>> images;
        CollectSlicedImages(json, images);
        for (const auto& [sprite, own] : images) {
            ++checked;
            // Either source of borders is enough: the node's own, or those the store holds for the
            // sprite. SpriteBorder gives null when it has none.
            if (!own && !store.SpriteBorder(sprite)) bare.push_back(asset + ": " + sprite);
        }
    }
    EXPECT_GT(checked, 10u);
    EXPECT_TRUE(bare.empty()) << ::testing::PrintToString(bare);
}

TEST(Resources, BadSpriteBordersAreReportedAndTheGoodOnesKept) {
    testpaths::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "sprites");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // Index reads it.
    std::ofstream(dir.Path() / "sprites" / "borders.json")
        << R"({"frame": [10, 12, 10, 14], "short": [1, 2], "negative": [-1, 0, 0, 0], "word": ["a", 0, 0, 0]})";
    engine::AssetStore store;
    auto problems = store.Index(dir.Path());
    // One problem for each bad entry: two numbers in place of four, a negative number, and a word.
    // The check is fatal because the next line reads problems[0].
    ASSERT_EQ(problems.size(), 3u) << ::testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("borders.json"), std::string::npos);
    ASSERT_NE(store.SpriteBorder("frame"), nullptr);
    EXPECT_EQ(*store.SpriteBorder("frame"), (std::array<float, 4>{10, 12, 10, 14}));
    EXPECT_EQ(store.SpriteBorder("short"), nullptr);

    // Indexing again replaces the earlier result: the unreadable file is a single problem, and the
    // borders of "frame" from the first pass are gone.
    std::ofstream(dir.Path() / "sprites" / "borders.json") << "{ not json";
    EXPECT_EQ(store.Index(dir.Path()).size(), 1u);
    EXPECT_EQ(store.SpriteBorder("frame"), nullptr);
}
