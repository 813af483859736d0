/*
 * Checks the path from template JSON to live object tree: UiTemplate parses one file,
 * TemplateLibrary resolves "use" references between the templates of an AssetStore, and
 * TemplateBinder looks up parts of the built instance. Errors surface in three ways: Parse and the
 * binder throw TemplateError, Instantiate on the library returns null, and CheckAll returns a list
 * of messages. Tests that need several templates write them to a temporary directory, index it and
 * then build from the library.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TestPaths.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "engine/anim/AnimationClip.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/assets/TemplateInstance.h"
#include "engine/assets/TemplateLibrary.h"
#include "engine/assets/UiTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Resets the world on both sides of a test, because instances are created in the shared World and
// must not leak from one test into the next.
class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override { World::Get().Reset(); }
    void TearDown() override { World::Get().Reset(); }
    // The stream is a temporary, so it is flushed and closed at the end of the statement. The file
    // is therefore complete before a following Index or library call reads it.
    static void Write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
};

// Returns the message of the TemplateError, or an empty string if the JSON was accepted. An
// exception of another type is not caught here and fails the calling test, so this also checks
// that errors arrive as TemplateError.
std::string ParseError(const std::string& json, const std::string& name = "Panel") {
    try {
        UiTemplate::Parse(json, "ui/" + name + ".json", name);
    } catch (const TemplateError& e) {
        return e.what();
    }
    return "";
}
}  // namespace

TEST_F(TemplateTest, EveryShippedTemplateAndClipReadsAndBuilds) {
    AssetStore store;
    ASSERT_TRUE(store.Index(testpaths::SourceDir() / "assets").empty());
    // Without this check an empty asset directory would pass, since CheckAll would have no
    // template to complain about.
    ASSERT_FALSE(store.All(AssetKind::Template).empty());
    TemplateLibrary templates(store);
    EXPECT_EQ(templates.CheckAll(), std::vector<std::string>{});
    ClipLibrary clips(store);
    EXPECT_EQ(clips.CheckAll(), std::vector<std::string>{});
}

TEST_F(TemplateTest, InstanceHasTheTreeWidgetsAndWiringOfItsTemplate) {
    auto t = UiTemplate::Load(testpaths::SourceDir() / "assets/ui/ExampleList.json");
    // The library has nothing to look up in this store, so the panel must build from its own file
    // alone.
    AssetStore empty;
    TemplateLibrary library(empty);
    GameObject* parent = GameObject::Create("Canvas");
    GameObject* panel = t->Instantiate(parent, library);
    ASSERT_NE(panel, nullptr);
    // The root object gets a "(Clone)" suffix, while TemplateInstance keeps the plain template
    // name.
    EXPECT_EQ(panel->name, "ExampleList(Clone)");
    EXPECT_EQ(panel->parent(), parent);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_NE(panel->GetComponent<CanvasGroup>(), nullptr);
    EXPECT_EQ(panel->GetComponent<TemplateInstance>()->templateName, "ExampleList");

    GameObject* window = panel->Find("Window");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->transform()->sizeDelta(), Vector2(680, 1000));
    EXPECT_EQ(window->GetComponent<Image>()->sprite(), "ui_panel");
    EXPECT_EQ(window->GetComponent<Image>()->type(), Image::Type::Sliced);
    auto* title = panel->Find("Window/TitleBar/Title")->GetComponent<Text>();
    EXPECT_EQ(title->text(), "列表");
    EXPECT_EQ(title->alignment(), TextAnchor::MiddleCenter);
    EXPECT_FLOAT_EQ(title->fontSize(), 40);
    auto* scroll = panel->Find("Window/Scroll")->GetComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    // These compare pointers: the paths in the JSON must resolve to the transforms of this very
    // instance.
    EXPECT_EQ(scroll->content, panel->Find("Window/Scroll/Viewport/Content")->transform());
    EXPECT_EQ(scroll->viewport, panel->Find("Window/Scroll/Viewport")->transform());
    EXPECT_NE(panel->Find("Window/Scroll/Viewport/Content")->GetComponent<VerticalLayoutGroup>(), nullptr);
    EXPECT_NE(panel->Find("Window/CloseBtn")->GetComponent<Button>(), nullptr);
    EXPECT_FALSE(panel->Find("Window/Empty")->activeSelf());
    // Stretched with insets: left 52, bottom 56, right 52, top 120 inside the 680 × 1000 window.
    Rect r = panel->Find("Window/Scroll")->transform()->rect();
    // The insets are subtracted from the window size: 680 - 52 - 52 = 576 wide and 1000 - 56 - 120
    // = 824 high.
    EXPECT_FLOAT_EQ(r.width, 576);
    EXPECT_FLOAT_EQ(r.height, 824);
}

TEST_F(TemplateTest, TextEntryAndGridAreWiredToTheirParts) {
    auto t = UiTemplate::Parse(R"({"name": "Gift", "children": [
        {"name": "Entry", "image": {}, "input": {"text": "Text", "placeholder": "Hint", "limit": 12},
         "children": [{"name": "Text", "text": {}}, {"name": "Hint", "text": {"content": "请输入兑换码"}}]},
        {"name": "Grid", "layout": {"type": "grid", "cellSize": [80, 90], "spacing": [4, 6], "constraint": "columns", "count": 5}}]})",
                               "ui/Gift.json", "Gift");
    AssetStore empty;
    TemplateLibrary library(empty);
    GameObject* gift = t->Instantiate(nullptr, library);
    auto* input = gift->Find("Entry")->GetComponent<InputField>();
    ASSERT_NE(input, nullptr);
    // "text" and "placeholder" in the input block are paths to child nodes, so the field must
    // point at the components built on those children.
    EXPECT_EQ(input->textComponent, gift->Find("Entry/Text")->GetComponent<Text>());
    EXPECT_EQ(input->placeholder, gift->Find("Entry/Hint")->GetComponent<Graphic>());
    EXPECT_EQ(input->characterLimit, 12);
    auto* grid = gift->Find("Grid")->GetComponent<GridLayoutGroup>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->cellSize, Vector2(80, 90));
    EXPECT_EQ(grid->spacing, Vector2(4, 6));
    // The JSON word "columns" selects the fixed column count, and "count" supplies the 5 checked
    // next.
    EXPECT_EQ(grid->constraint, GridLayoutGroup::Constraint::FixedColumnCount);
    EXPECT_EQ(grid->constraintCount, 5);
}

TEST_F(TemplateTest, BadTemplatesNameTheFileAndTheNode) {
    struct Case {
        const char* json;
        const char* expect;  // part of the message
    };
    // Each entry breaks one rule, and only a fragment of the message is compared. Nodes are named
    // by their path from the root, so a child A of the root is reported as "Panel/A".
    for (const Case& c : {
             Case{"{\"name\": \"Panel\", ", "ui/Panel.json: not valid JSON at byte"},
             Case{R"({"name": 4444444444444444444e44444444})", "ui/Panel.json: not valid JSON"},
             Case{"[1, 2]", "a node must be an object"},
             Case{R"({"name": "Other"})", "node \"Other\": the root must be named after the file"},
             Case{R"({"name": "Panel", "colour": "red"})", "node \"Panel\": unknown key \"colour\""},
             Case{R"({"name": "Panel", "children": [{"name": "A", "image": {"color": "reddish"}}]})",
                  "node \"Panel/A\": image: \"color\": \"reddish\" is not a colour"},
             Case{R"({"name": "Panel", "children": [{"name": "A", "rect": {"size": [1]}}]})",
                  "node \"Panel/A\": rect: \"size\" must be a list of 2 numbers"},
             Case{R"({"name": "Panel", "children": [{"name": "A"}, {"name": "A"}]})",
                  "node \"Panel/A\": two children share this name"},
             Case{R"({"name": "Panel", "children": [{"name": "L", "scrollRect": {"content": "View/Cntent"},
                    "children": [{"name": "View", "children": [{"name": "Content"}]}]}]})",
                  "node \"Panel/L\": scrollRect.content \"View/Cntent\" is not a node below this one"},
             Case{R"({"name": "Panel", "children": [{"name": "T", "text": {"align": "centre"}}]})",
                  "node \"Panel/T\": text: \"align\" must be one of upperLeft"},
             Case{R"({"name": "Panel", "children": [{"name": "U", "use": "Item", "image": {}}]})",
                  "node \"Panel/U\": unknown key \"image\""},
             Case{R"({"name": "Panel", "children": [{"name": "X", "image": {}, "text": {}}]})",
                  "node \"Panel/X\": one node holds one graphic"},
             Case{R"({"name": "Panel", "children": [{"name": "X", "image": {}, "dimHole": {}}]})",
                  "node \"Panel/X\": one node holds one graphic"},
             Case{R"({"name": "Panel", "children": [{"name": "D", "dimHole": {"alpha": 1}}]})",
                  "node \"Panel/D\": dimHole: unknown key \"alpha\""},
             Case{R"({"name": "Panel", "rect": {"stretch": true, "size": [1, 1]}})",
                  "\"stretch\" sets the anchors"},
             Case{R"({"name": "Panel", "slot": true, "children": [{"name": "B", "slot": true}]})",
                  "node \"Panel/B\": a template has one slot, and \"Panel\" is already it"},
             Case{R"({"name": "Panel", "children": [{"name": "W", "use": "Frame", "into": "Body"}]})",
                  "node \"Panel/W\": \"into\" says where the children go, but there are none"},
             Case{R"({"name": "Panel", "children": [{"name": "W", "into": "Body", "children": []}]})",
                  "node \"Panel/W\": unknown key \"into\""},
             Case{R"({"name": "Panel", "children": [{"name": "W", "use": "Frame", "texts": {"Title": 5}}]})",
                  "node \"Panel/W\": texts: \"Title\" must be a text"},
         }) {
        std::string got = ParseError(c.json);
        // If the JSON was wrongly accepted, got is empty and both searches fail, so a missing
        // error is caught as well as a wrong one.
        EXPECT_NE(got.find(c.expect), std::string::npos) << "json: " << c.json << "\nerror: " << got;
        EXPECT_NE(got.find("ui/Panel.json"), std::string::npos) << got;
    }
    // Nesting deeper than any real panel is refused rather than followed.
    std::string deep = R"({"name": "Panel")";
    // One loop opens 100 child levels and the other closes them, and the last brace closes the
    // root. The result is well-formed JSON, so depth is the only thing left to refuse.
    for (int i = 0; i < 100; ++i) deep += R"(, "children": [{"name": "n")";
    for (int i = 0; i < 100; ++i) deep += "}]";
    deep += "}";
    EXPECT_NE(ParseError(deep).find("nested too deeply"), std::string::npos);
}

TEST_F(TemplateTest, UsedTemplatesAreBuiltInPlaceAndMissingOrCyclicUsesFail) {
    testpaths::TempDir dir;
    Write(dir.Path() / "ui/Row.json",
          R"({"name": "Row", "rect": {"size": [100, 20]}, "text": {"content": "row"}})");
    // First overrides only the position and Second only the active flag; whatever they leave out
    // must come from Row.
    Write(dir.Path() / "ui/List.json",
          R"({"name": "List", "children": [{"name": "First", "use": "Row", "rect": {"pos": [0, 50]}},
                                           {"name": "Second", "use": "Row", "active": false}]})");
    Write(dir.Path() / "ui/Broken.json", R"({"name": "Broken", "children": [{"name": "X", "use": "Nope"}]})");
    // A and B use each other, which would recurse without end if the library did not detect it.
    Write(dir.Path() / "ui/A.json", R"({"name": "A", "children": [{"name": "b", "use": "B"}]})");
    Write(dir.Path() / "ui/B.json", R"({"name": "B", "children": [{"name": "a", "use": "A"}]})");
    AssetStore store;
    store.Index(dir.Path());
    TemplateLibrary library(store);

    GameObject* list = library.Instantiate("List");
    ASSERT_NE(list, nullptr);
    GameObject* first = list->Find("First");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetComponent<Text>()->text(), "row");
    EXPECT_EQ(first->transform()->anchoredPosition(), Vector2(0, 50));
    // The position comes from the use node and the size from Row, so a partial rect overrides just
    // the values it names.
    EXPECT_EQ(first->transform()->sizeDelta(), Vector2(100, 20));
    EXPECT_FALSE(list->Find("Second")->activeSelf());

    // At this level a bad template gives null instead of an exception, whether its part is
    // unknown, it is cyclic or it does not exist at all.
    EXPECT_EQ(library.Instantiate("Broken"), nullptr);
    EXPECT_EQ(library.Instantiate("A"), nullptr);
    EXPECT_EQ(library.Instantiate("Missing"), nullptr);
    auto problems = library.CheckAll();
    ASSERT_EQ(problems.size(), 3u);  // A, B (the same cycle from each end) and Broken
    std::string all;
    // The messages are joined so that the checks do not depend on their order in the list.
    for (auto& p : problems) all += p + "\n";
    EXPECT_NE(all.find("Broken.json: node \"Broken/X\": uses the unknown template \"Nope\""),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("uses itself"), std::string::npos) << all;

    // Indexing the store again makes the library read afresh.
    Write(dir.Path() / "ui/Missing.json", R"({"name": "Missing"})");
    store.Index(dir.Path());
    // The same name failed above, so that failure must not be remembered once the store has been
    // indexed again.
    EXPECT_NE(library.Instantiate("Missing"), nullptr);
}

TEST_F(TemplateTest, UseNodeChildrenGoIntoTheSlotOfTheUsedTemplate) {
    testpaths::TempDir dir;
    // Body is the slot and already holds Footer. Side is an ordinary node that can be reached only
    // by naming it with "into".
    Write(dir.Path() / "ui/Frame.json", R"({"name": "Frame", "rect": {"size": [300, 200]}, "children": [
        {"name": "Title", "text": {"content": ""}},
        {"name": "Body", "slot": true, "children": [{"name": "Footer"}]},
        {"name": "Side"}]})");
    Write(dir.Path() / "ui/Plain.json", R"({"name": "Plain", "children": [{"name": "Close"}]})");
    // The three use nodes cover the three places children can go: Window fills the marked slot,
    // Aside names a node with "into", and Bare uses a template that has no slot. "texts" replaces
    // the content of a text node inside the used template.
    Write(dir.Path() / "ui/Dialog.json", R"({"name": "Dialog", "children": [
        {"name": "Window", "use": "Frame", "rect": {"pos": [0, 20]}, "texts": {"Title": "设置"},
         "children": [{"name": "Text", "text": {"content": "正文"}}, {"name": "Row", "use": "Plain"}]},
        {"name": "Aside", "use": "Frame", "into": "Side", "children": [{"name": "Note"}]},
        {"name": "Bare", "use": "Plain", "children": [{"name": "Extra"}]}]})");
    AssetStore store;
    store.Index(dir.Path());
    TemplateLibrary library(store);
    GameObject* dialog = library.Instantiate("Dialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Find("Window/Title")->GetComponent<Text>()->text(), "设置");
    EXPECT_EQ(dialog->Find("Window")->transform()->anchoredPosition(), Vector2(0, 20));
    EXPECT_EQ(dialog->Find("Window")->transform()->sizeDelta(), Vector2(300, 200));
    // The slot keeps its own children first; what the use node brings follows in its order.
    GameObject* body = dialog->Find("Window/Body");
    // Footer from Frame plus Text and Row from Dialog make three.
    ASSERT_EQ(body->childCount(), 3);
    EXPECT_EQ(body->GetChild(0)->name, "Footer");
    EXPECT_EQ(body->GetChild(1)->GetComponent<Text>()->text(), "正文");
    // Row is itself a use node, so Close shows that templates are also expanded among the children
    // put into a slot.
    EXPECT_NE(dialog->Find("Window/Body/Row/Close"), nullptr);
    EXPECT_NE(dialog->Find("Aside/Side/Note"), nullptr);
    EXPECT_NE(dialog->Find("Bare/Extra"), nullptr);  // without a marked slot: the root

    struct Case {
        const char* json;
        const char* expect;
    };
    // These errors depend on the tree of the used template, so parsing Bad.json alone cannot find
    // them; CheckAll does.
    for (const Case& c : {
             Case{R"({"name": "Bad", "children": [{"name": "W", "use": "Frame", "into": "Bdy",
                    "children": [{"name": "A"}]}]})",
                  "Bad.json: node \"Bad/W\": into: \"Bdy\" is not a node of template \"Frame\""},
             Case{R"({"name": "Bad", "children": [{"name": "W", "use": "Frame", "texts": {"Body": "x"}}]})",
                  "Bad.json: node \"Bad/W\": texts: \"Body\" is not a text of template \"Frame\""},
             Case{R"({"name": "Bad", "children": [{"name": "W", "use": "Frame", "children": [{"name": "Footer"}]}]})",
                  "Bad.json: node \"Bad/W/Footer\": template \"Frame\" already has a node of this name where it goes"},
         }) {
        // The same file is rewritten for each case. The store is indexed again and the library
        // cleared before CheckAll, so that it judges the new content and not the previous case.
        Write(dir.Path() / "ui/Bad.json", c.json);
        store.Index(dir.Path());
        library.Clear();
        std::string all;
        for (const std::string& p : library.CheckAll()) all += p + "\n";
        EXPECT_NE(all.find(c.expect), std::string::npos) << all;
    }
}

TEST_F(TemplateTest, BinderFindsPartsOrFailsWithFileAndPath) {
    auto t = UiTemplate::Load(testpaths::SourceDir() / "assets/ui/ExampleList.json");
    AssetStore empty;
    TemplateLibrary library(empty);
    // The binder takes the root of the instance, and the paths given to it start below that root.
    TemplateBinder bind(t->Instantiate(nullptr, library));
    EXPECT_EQ(bind.Get<Text>("Window/TitleBar/Title")->text(), "列表");
    EXPECT_NE(bind.Get<Button>("Window/CloseBtn"), nullptr);
    EXPECT_NE(bind.Rect("Window"), nullptr);
    // TryGet answers null for a missing node, while Get throws, as the next block shows.
    EXPECT_EQ(bind.TryGet<Text>("Window/Nope"), nullptr);
    try {
        bind.Get<Text>("Window/Nope");
        // Reached only if Get returned, so a missing exception fails the test instead of passing
        // silently.
        ADD_FAILURE() << "no error";
    } catch (const TemplateError& e) {
        // The message uses the template name as the first path element, although the object itself
        // is called "ExampleList(Clone)". That lets the reader find the node in the JSON.
        EXPECT_NE(
            std::string(e.what()).find("ExampleList.json: node \"ExampleList/Window/Nope\": is missing"),
            std::string::npos)
            << e.what();
    }
    try {
        // Here the node exists but lacks the component, which must give a different message from a
        // missing node.
        bind.Get<ScrollRect>("Window/CloseBtn");
        ADD_FAILURE() << "no error";
    } catch (const TemplateError& e) {
        EXPECT_NE(std::string(e.what()).find("node \"ExampleList/Window/CloseBtn\": has no ScrollRect"),
                  std::string::npos)
            << e.what();
    }
}
