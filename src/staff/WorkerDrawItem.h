#pragma once
#include "engine/Component.h"
#include "staff/StaffStyle.h"
#include "staff/WorkerUseData.h"

namespace engine {
class GameObject;
class Image;
class Outline;
class Text;
}  // namespace engine

// One revealed recruitment card: the staff member's picture on its rank's card, the rank icon, the
// name outlined in the rank colour, the "new" tag, and the streamer and light effects of the high
// ranks. Sits on the root of a "WorkerDrawItem" template instance.
class WorkerDrawItem : public engine::Behaviour, public RankColors {
public:
    WorkerUseData cardData;

    engine::Image* bgImg = nullptr;
    engine::Image* picImg = nullptr;
    engine::Image* rankImg = nullptr;
    engine::Text* nameText = nullptr;
    engine::Outline* nameOutline = nullptr;
    engine::GameObject* newTag = nullptr;
    engine::GameObject* streamer = nullptr;
    engine::GameObject* light = nullptr;

    void SetGetCardData(const WorkerUseData& data, int isNew);

protected:
    void Awake() override { Bind(); }

private:
    // Parts are found on first use: an entry made under a hidden list wakes only when shown.
    void Bind();
    bool bound_ = false;
};
