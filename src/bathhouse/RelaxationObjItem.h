#pragma once
#include <cstdint>

#include "Scripts/Game/Model/Bath.h"
#include "bathhouse/RelaxationData.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class RectTransform;
using Transform = RectTransform;
}  // namespace engine

// One decoration on a map: its picture for the level, the build button while unbuilt, the income
// badge and idle animations once built, and the upgrade effect.
class RelaxationObjItem : public engine::Behaviour {
public:
    int32_t index = 0;
    Bath data;
    RelaxationData useData;
    engine::Transform* showUplevelPos = nullptr;
    engine::Transform* playAniPos = nullptr;
    engine::GameObject* unlockObj = nullptr;
    engine::GameObject* benefitObj = nullptr;
    engine::Text* benefitText = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* nameText = nullptr;
    engine::Text* unlockText = nullptr;
    engine::Image* pic = nullptr;
    engine::GameObject* ani = nullptr;
    engine::GameObject* ani2 = nullptr;
    engine::Handle<engine::GameObject> upLevelTx;  // the running upgrade effect

    void SetData(const Bath& bath);
    // Starts the upgrade effect; the display catches up when it completes (ClearTx).
    void UpLevel();
    void ClearTx();
    void ClickFunc();
    int32_t Level() const;
    // The build button of an unbuilt decoration looks disabled while happiness is short of it.
    void ShowBuildable();
    // The template an upgrade effect of decoration `id` is made from.
    static const char* EffectTemplate(int32_t id);

protected:
    void Awake() override;

private:
    void ShowLevel();
    void ShowIdle(bool on);
};
