#pragma once
#include "Scripts/Game/Model/Food.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

// One dish in the handbook; covered until its production line reaches the dish's level.
class BookItemObj : public engine::Behaviour {
public:
    Food foodData;
    engine::Image* picImg = nullptr;
    engine::Text* nameText = nullptr;
    engine::GameObject* lockCover = nullptr;

    // True when the dish is unlocked (and the entry moved to the front).
    bool SetData(const Food& food);

protected:
    void Awake() override { Bind(); }

private:
    // Parts are found on first use: an entry made under a hidden list wakes only when shown.
    void Bind();
    bool bound_ = false;
};
