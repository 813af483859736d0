#pragma once
// What an image element hands the renderer per draw.
#include <cstdint>

#include "engine/render/Color.h"
#include "engine/render/Geometry.h"

namespace engine::render {

struct Sprite;

// Sprite borders in sprite pixels, for 9-slicing: corners keep their size, edges stretch one way,
// the centre both ways.
struct Border {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool Any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
    bool operator==(const Border&) const = default;
};

enum class ImageType : uint8_t { Simple, Sliced, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };
// Horizontal: Left / Right. Vertical: Bottom / Top. Radial360: where the sweep starts.
enum class FillOrigin : uint8_t { Left, Right, Bottom, Top };

// One image element: what an Image component hands over per draw.
struct ImageDraw {
    Quad corners;                    // canvas units
    const Sprite* sprite = nullptr;  // null draws a plain colour rectangle
    Color color = colors::kWhite;    // tint and alpha
    ImageType type = ImageType::Simple;
    Border border;             // for Sliced; defaults to none (then it draws as Simple)
    float borderScale = 1.0f;  // canvas units per sprite pixel for the border
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    float fillAmount = 1.0f;      // 0..1
    bool preserveAspect = false;  // Simple and Filled: fit the sprite's aspect inside the corners
};

}  // namespace engine::render
