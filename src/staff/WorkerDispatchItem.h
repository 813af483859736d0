#pragma once
#include "Scripts/Game/Model/WorkPlace.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

// One work place on the staff panel's dispatch tab: its picture, name and description, and the
// worker placed there (or an empty seat). Tapping it chooses who works there.
class WorkerDispatchItem : public engine::Behaviour {
public:
    WorkPlace placeData;

    engine::Text* nameText = nullptr;
    engine::Text* descText = nullptr;
    engine::Text* benefitText = nullptr;
    engine::Image* placeImg = nullptr;
    engine::GameObject* head = nullptr;
    engine::GameObject* empty = nullptr;

    void SetData(const WorkPlace& workPlace);
    void SelectBtnClick();

protected:
    void Awake() override { Bind(); }

private:
    // Parts are found on first use: an entry made under a hidden list wakes only when shown.
    void Bind();
    bool bound_ = false;
};
