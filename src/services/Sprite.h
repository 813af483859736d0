#pragma once
#include <string>

#include "engine/Math.h"

// A picture the game hands to images: the whole texture of one sprite asset, pivot at its centre.
// Images draw it by name; the size is the texture's pixel size.
struct Sprite {
    std::string name;
    int width = 0, height = 0;
    engine::Vector2 pivot{0.5f, 0.5f};
};
