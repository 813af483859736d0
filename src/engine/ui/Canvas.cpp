/*
 * Computes how a canvas maps onto the screen, and finds, orders and creates root canvases. Each
 * computed layout is kept in file-level state, so a canvas enabled later starts with it instead of
 * waiting for a screen change. Applying a layout sizes the canvas's rect in canvas units, while
 * the layout itself converts points between pixels and those units.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/World.h"

namespace engine {
namespace {
CanvasLayout g_lastLayout;  // what the engine last computed; new canvases start from it
bool g_haveLayout = false;
}  // namespace

Vector2 CanvasLayout::ScreenToCanvas(Vector2 px) const {
    // Removes the letterbox offset and scale, then recentres and flips y. With the default layout,
    // pixel (0, 0) becomes (-375, 667).
    return {(px.x - offsetX) / scale - width / 2, height / 2 - (px.y - offsetY) / scale};
}

Vector2 CanvasLayout::CanvasToScreen(Vector2 c) const {
    return {(c.x + width / 2) * scale + offsetX, (height / 2 - c.y) * scale + offsetY};
}

float Canvas::MatchFor(int screenW, int screenH) {
    if (screenW <= 0 || screenH <= 0) return 0;
    const float tall = 1334.0f / 750.0f;
    float ratio = static_cast<float>(screenH) / static_cast<float>(screenW);
    // A 1080 × 1920 screen has ratio 1.7778, just under 1.7787, so it matches height.
    return ratio < tall ? 1.0f : 0.0f;
}

CanvasLayout Canvas::Compute(int screenW, int screenH, Vector2 reference, float match, float maxAspect) {
    CanvasLayout l;
    float w = static_cast<float>(std::max(1, screenW)), h = static_cast<float>(std::max(1, screenH));
    float usedW = w;
    // At 1920 × 1080 with a limit of 0.75, only 810 pixels are used and offsetX becomes 555.
    // Matching height 1334 then gives a canvas about 1000.5 units wide.
    if (maxAspect > 0 && w / h > maxAspect) usedW = std::floor(h * maxAspect);
    float logW = std::log2(usedW / reference.x), logH = std::log2(h / reference.y);
    // Blending logarithms makes opposite ratios cancel: 2 and 0.5 at match 0.5 give scale 1, where
    // a plain average gives 1.25.
    l.scale = std::exp2(logW + (logH - logW) * Mathf::Clamp01(match));
    l.width = usedW / l.scale;
    l.height = h / l.scale;
    l.offsetX = std::floor((w - usedW) / 2);
    l.offsetY = 0;
    g_lastLayout = l;
    g_haveLayout = true;
    return l;
}

void Canvas::ApplyLayout(const CanvasLayout& layout) {
    layout_ = layout;
    RectTransform* t = transform();
    t->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    t->SetPivot({0.5f, 0.5f});
    t->SetAnchoredPosition({0, 0});
    t->SetSizeDelta({layout.width, layout.height});
}

void Canvas::OnEnable() {
    // The fallback also records its result, so canvases enabled afterwards take the first branch
    // until another layout is computed.
    if (g_haveLayout)
        ApplyLayout(g_lastLayout);
    else
        ApplyLayout(Compute(750, 1334, referenceResolution, matchWidthOrHeight));
}

Canvas* Canvas::Main() {
    Canvas* any = nullptr;
    for (GameObject* r : World::Get().roots()) {
        if (!r->activeInHierarchy()) continue;
        if (auto* c = r->GetComponent<Canvas>()) {
            if (r->name == "Canvas") return c;
            if (!any) any = c;
        }
    }
    return any;
}

std::vector<GameObject*> Canvas::RootsInDrawOrder() {
    std::vector<GameObject*> world, canvases;
    for (GameObject* r : World::Get().roots()) {
        if (!r->activeSelf()) continue;
        (r->GetComponent<Canvas>() ? canvases : world).push_back(r);
    }
    // The sort must be stable to keep root order among equal sortingOrder values.
    std::stable_sort(canvases.begin(), canvases.end(), [](GameObject* a, GameObject* b) {
        return a->GetComponent<Canvas>()->sortingOrder < b->GetComponent<Canvas>()->sortingOrder;
    });
    world.insert(world.end(), canvases.begin(), canvases.end());
    return world;
}

Canvas* Canvas::Create(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    auto* canvas = go->AddComponent<Canvas>();
    for (const char* layer : {"BaseLayer", "TopLayer", "PopLayer"}) {
        GameObject* l = GameObject::Create(layer, go);
        l->transform()->StretchToParent();
    }
    return canvas;
}

GameObject* Canvas::CreateWorldLayer(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetSizeDelta({750, 1334});
    return go;
}

}  // namespace engine
