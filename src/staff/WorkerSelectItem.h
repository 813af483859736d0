#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "staff/WorkerUseData.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
class WorkerSelectPanel;

// One worker in the selection list: picture, name, level, benefit and where it works now.
class WorkerSelectItem : public engine::Behaviour {
public:
    WorkerUseData useData;
    WorkerSelectPanel* selectPanel = nullptr;
    int32_t placeId = 0;

    engine::GameObject* head = nullptr;
    engine::Text* nameText = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* benefitText = nullptr;
    engine::Image* benefitImg = nullptr;
    engine::GameObject* badge = nullptr;
    engine::Text* badgeText = nullptr;

    void SetData(const WorkerUseData& data, WorkerSelectPanel* panel, int32_t place);
    void BtnClick();

protected:
    void Awake() override { Bind(); }

private:
    // Parts are found on first use: an entry made under a hidden list wakes only when shown.
    void Bind();
    bool bound_ = false;
};
