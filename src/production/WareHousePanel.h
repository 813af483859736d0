#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "save/ToolData.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

// One entry of the warehouse: a dish with its count, or a boost item with its use button.
class WarehouseItem : public engine::Behaviour {
public:
    engine::Image* showImg = nullptr;
    engine::Text* nameText = nullptr;
    engine::Text* numText = nullptr;
    engine::Button* useBtn = nullptr;
    engine::Text* useBtnText = nullptr;
    ToolData self_toolData;

    void Bind();
    void SetData(int32_t itemId, int32_t num);
    void SetData(int32_t itemId, const ToolData& toolData, bool canUse);
    void UseBtnClick();

private:
    void ShowUseState(bool inUse);
};

// What the player owns: dishes and boost items in their tabs (the avatar tab is empty).
class WareHousePanel : public UIBase {
public:
    engine::Button* foodBtn = nullptr;
    engine::Button* toolBtn = nullptr;
    engine::Button* avatarBtn = nullptr;
    engine::GameObject* foodView = nullptr;
    engine::GameObject* toolView = nullptr;
    engine::GameObject* avatarView = nullptr;
    engine::GameObject* foodViewContent = nullptr;
    engine::GameObject* toolViewContent = nullptr;
    engine::GameObject* avatarViewContent = nullptr;
    std::vector<WarehouseItem*> foodObjList;
    std::vector<WarehouseItem*> toolObjList;
    std::vector<WarehouseItem*> avatarObjList;
    std::string selectSp = "ui_tab_on";
    std::string unSelectSp = "ui_tab_off";
    engine::Color selectFontColor{0.47f, 0.2f, 0.04f, 1};
    engine::Color unSelectFontColor{0.6f, 0.48f, 0.35f, 1};

    static constexpr int kDishItems = 32;
    static constexpr int kToolItems = 12;

    void OnEnter() override;
    void foodBtnClick();
    void toolBtnClick();
    void avatarBtnClick();
    void ClosePanel();
    bool OnBack() override;

protected:
    void Awake() override;

private:
    void SelectTab(int tab);
};
