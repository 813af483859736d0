#pragma once
#include <cstdint>
#include <vector>

#include "ui/UIBase.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

// The list of the four bathhouse maps: the shown one, the others to move to, and the locked ones
// with their unlock condition.
class RelaxationMapPanel : public UIBase {
public:
    struct Entry {
        engine::GameObject* root = nullptr;
        engine::Image* pic = nullptr;
        engine::Text* condiText = nullptr;
        engine::GameObject* lockObj = nullptr;
        engine::Button* button = nullptr;
        engine::Text* buttonText = nullptr;
    };
    std::vector<Entry> entries;
    engine::Button* closeBtn = nullptr;

    void OperateBtnClick(int32_t mapId);
    void OnEnter() override;
    bool OnBack() override;

protected:
    void Awake() override;

private:
    void Refresh();
};
