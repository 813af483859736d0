#pragma once
#include <string>
#include <vector>

#include "ui/UIBase.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine
class BookItemObj;
class HandBook_workerItem;

// The collection: every staff member (owned first, each with a one-time gift) and every dish
// (unlocked first; the rest covered until their line reaches the dish's level).
class HandBookPanel : public UIBase {
public:
    std::vector<HandBook_workerItem*> workerItems;
    std::vector<BookItemObj*> foodItems;
    engine::GameObject* workerView = nullptr;
    engine::GameObject* foodView = nullptr;
    engine::GameObject* workerContent = nullptr;
    engine::GameObject* foodContent = nullptr;
    engine::Image* workerTab = nullptr;
    engine::Image* foodTab = nullptr;

    void OnEnter() override;
    void OnExit() override;
    bool OnBack() override;
    void WorkerBtnClick();
    void FoodBtnClick();

    std::vector<std::string> SampleNames() const override;
    bool ShowSample(const std::string& name) override;

protected:
    void Awake() override;

private:
    void ShowTab(bool workers);
};
