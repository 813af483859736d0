/*
 * Draws the sprites of the asset store into PNG pages with a headless engine. Render collects and
 * sorts the names, then builds one page object at a time under a shared canvas, fills it through
 * AddCell, runs a frame, saves the picture and destroys the page. A missing font, an empty store
 * or a failed write gives exit code 1.
 */
#include "app/ArtSheet.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "engine/assets/AssetStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
constexpr int kColumns = 5;
constexpr int kRows = 8;
constexpr float kCellWidth = 150;
// Five columns of 150 and eight rows of 166.75 fill the 750 by 1334 picture set up in Render;
// change them together.
constexpr float kCellHeight = 1334.0f / kRows;

void AddCell(engine::GameObject* page, const std::string& name, int index) {
    // Index 7 lands in column 2, row 1, at x 300 and y -166.75. The y is negative because the cell
    // hangs from the page's top left corner.
    const int col = index % kColumns;
    const int row = index / kColumns;
    auto* cell = engine::GameObject::Create(name, page);
    auto* rt = cell->transform();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    rt->SetSize(kCellWidth, kCellHeight);
    rt->SetAnchoredPosition({col * kCellWidth, -row * kCellHeight});
    // Alternate backgrounds show where each sprite's cell ends, so transparent margins are visible.
    auto* back = cell->AddComponent<engine::Image>();
    back->SetColor((row + col) % 2 ? engine::Color::FromBytes(240, 228, 208) : engine::Color::FromBytes(232, 216, 190));

    auto* pic = engine::GameObject::Create("pic", cell);
    pic->transform()->StretchToParent(8, 30, 8, 6);
    auto* image = pic->AddComponent<engine::Image>();
    image->SetSprite(name);
    image->SetPreserveAspect(true);

    auto* label = engine::GameObject::Create("name", cell);
    label->transform()->SetAnchors({0, 0}, {1, 0});
    label->transform()->SetPivot({0.5f, 0});
    label->transform()->SetSizeDelta({-4, 28});
    label->transform()->SetAnchoredPosition({0, 2});
    auto* text = label->AddComponent<engine::Text>();
    text->SetText(name);
    // The size counts bytes, so a name with multi-byte characters reaches the smaller font sooner.
    text->SetFontSize(name.size() > 18 ? 13 : 16);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetColor(engine::Color::FromBytes(70, 45, 25));
}
}  // namespace

int ArtSheet::Render(const std::filesystem::path& prefix, std::ostream& out, std::ostream& err) {
    engine::EngineOptions options;
    options.headless = true;
    options.width = 750;
    options.height = 1334;
    options.title = "art sheet";
    engine::Engine engine;
    if (!engine.Init(options)) {
        err << "the offscreen renderer could not be started\n";
        return 1;
    }
    if (!GameSession::HasTextFont(engine, err)) return 1;
    auto& store = engine::AssetStore::Main();
    store.EnsureIndexed();
    std::vector<std::string> names;
    for (const engine::AssetEntry* e : store.All(engine::AssetKind::Sprite)) names.push_back(e->name);
    // Sorting makes the page a sprite lands on independent of the store's order.
    std::sort(names.begin(), names.end());
    if (names.empty()) {
        err << "no sprites under " << store.Root().string() << "\n";
        engine::World::Get().Reset();
        return 1;
    }

    engine::Canvas* canvas = engine::Canvas::Create("Canvas");
    const int perPage = kColumns * kRows;
    // Rounds up: 81 names give (81 + 39) / 40 = 3 pages, the last with one cell.
    const int pages = static_cast<int>((names.size() + perPage - 1) / perPage);
    int code = 0;
    // The first failed write ends the loop after its page is destroyed; pages already written stay
    // on disk.
    for (int p = 0; p < pages && code == 0; ++p) {
        auto* page = engine::GameObject::Create("page", canvas->gameObject());
        page->transform()->StretchToParent();
        for (int i = 0; i < perPage && p * perPage + i < static_cast<int>(names.size()); ++i)
            AddCell(page, names[p * perPage + i], i);
        engine.Frame(0);
        const std::filesystem::path file = prefix.string() + "-" + std::to_string(p + 1) + ".png";
        if (!engine.SaveScreenshot(file)) {
            err << "could not write " << file.string() << "\n";
            code = 1;
        }
        engine::GameObject::Destroy(page);
        engine.Frame(0);
    }
    if (code == 0) out << names.size() << " sprites on " << pages << " pages: " << prefix.string() << "-1.png …\n";
    // Runs while the local engine still exists, since that is destroyed only on return.
    engine::World::Get().Reset();
    return code;
}
