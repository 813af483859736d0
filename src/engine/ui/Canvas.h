#pragma once
// The user-interface canvas: a root object scaled from a reference resolution with the
// width-or-height match rule. Canvas units: origin at the centre, y up; the world layer uses the same.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class GameObject;

// How a canvas of `reference` size maps onto a screen of `screenW` × `screenH` pixels.
struct CanvasLayout {
    float scale = 1;                   // pixels per canvas unit
    float width = 750, height = 1334;  // canvas size in units
    float offsetX = 0, offsetY = 0;    // letterbox offset of the canvas inside the screen, pixels
    // Screen pixel (y down) → canvas point (centred, y up), and back.
    Vector2 ScreenToCanvas(Vector2 px) const;
    Vector2 CanvasToScreen(Vector2 c) const;
};

class Canvas final : public Behaviour {
public:
    Vector2 referenceResolution{750, 1334};
    // 0: match width, 1: match height; in between blends as the usual engine's scaler does.
    float matchWidthOrHeight = 0;
    int sortingOrder = 0;

    // The rule for tall and wide screens: match height (1) when screenH / screenW is below
    // 1334 / 750 computed in single precision, else match width (0).
    static float MatchFor(int screenW, int screenH);
    // Scale and size for a screen. Screens wider than maxAspect (width / height) are pillarboxed so
    // the portrait game never stretches across a landscape window.
    static CanvasLayout Compute(int screenW, int screenH, Vector2 reference, float match,
                                float maxAspect = 0.75f);

    // Sets this canvas's rect to the layout's size (called by the engine when the screen changes).
    void ApplyLayout(const CanvasLayout& layout);
    const CanvasLayout& layout() const { return layout_; }

    // The canvas named "Canvas" if there is one, else any canvas (the first root that has one).
    static Canvas* Main();
    // A root canvas object with the three panel layers "BaseLayer", "TopLayer", "PopLayer",
    // each stretched over the whole canvas, drawn in that order.
    static Canvas* Create(const std::string& name = "Canvas");
    // Root object for world objects, drawn under every canvas, in canvas units.
    static GameObject* CreateWorldLayer(const std::string& name = "World");

    // Roots in the order they are drawn: world objects (roots without a canvas) first, then the
    // canvases by sortingOrder; ties keep root order.
    static std::vector<GameObject*> RootsInDrawOrder();

    // World position → canvas position (centred, y up, z = 0). Same units, so this is exact.
    static Vector3 WorldToCanvasPoint(Vector3 world) { return {world.x, world.y, 0}; }

private:
    void OnEnable() override;
    CanvasLayout layout_;
};

}  // namespace engine
