#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

class CreatLineObj;
class CreatMgr;
class OrderMgr;

namespace engine {
class ClipAnimator;
class GameObject;
class Text;
}  // namespace engine

// The production screen in the world layer: the three line views, the lock markers, the entry
// buttons of boss, takeaway and master-chef orders with their badges and countdown, the helper
// figure of boost item 4 and the mini-events. It reads CreatMgr and OrderMgr, redraws when they
// announce a change, and hands every tap to the manager.
class CreatSceneView : public engine::Behaviour {
public:
    // Builds the screen under the world layer's creatBase (the game scene's managers exist); the
    // screen of a manager that outlived a scene load is kept.
    static CreatSceneView* Build();
    // The screen of the running game scene; null before it is built.
    static CreatSceneView* Current();

    std::vector<CreatLineObj*> creatLineObjs;
    engine::GameObject* unlock1 = nullptr;
    engine::GameObject* unlock2 = nullptr;
    engine::Text* unlockSoftCondiText1 = nullptr;
    engine::Text* unlockSoftCondiText2 = nullptr;
    engine::GameObject* order1 = nullptr;
    engine::GameObject* order2 = nullptr;
    engine::GameObject* order3 = nullptr;
    engine::GameObject* kaoya = nullptr;
    engine::GameObject* baomihua = nullptr;
    engine::ClipAnimator* shanzhazhiUpLevelSpin = nullptr;
    engine::ClipAnimator* kaoyaUnlockSpin = nullptr;
    engine::ClipAnimator* baomihuaUnlockSpin = nullptr;
    engine::GameObject* unlockHandSpin = nullptr;
    engine::GameObject* bossOrderBtn = nullptr;
    engine::ClipAnimator* bossOrderBtn_numNode = nullptr;
    engine::GameObject* bossOrderDot = nullptr;
    engine::GameObject* outFoodOrderBtn = nullptr;
    engine::ClipAnimator* outFoodOrderSpin = nullptr;
    engine::Text* outFoodCdText = nullptr;
    engine::GameObject* maxOrderBtn = nullptr;
    engine::GameObject* laoshu = nullptr;
    engine::GameObject* taiTuziTx = nullptr;
    std::vector<engine::GameObject*> maxHandBookTXList;
    engine::GameObject* Tool_liugenghong = nullptr;

    void Show(bool show);
    CreatLineObj* GetCreatLineObj(int line) const;
    // The area of a line (its child "spin" is where the collected dishes start flying).
    engine::GameObject* Area(int line) const;
    // Shows the areas of the unlocked lines.
    void RefreshCreatLine();
    void RefreshUnlockCondiShow();
    void CheckToolsUse();
    // The takeaway button: its animation and, while an order is open, its countdown. The button
    // itself stays, so the waiting view is reached between orders.
    void RefreshOutFoodButton();
    void LaoshuMove();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Bind();
    void Listen();
    void ListenToOrders();
    void RefreshLines(int line);
    void RefreshScene();
    void RefreshBossBadge();
    void PlayUnlock(int line);
    void ShowUnlocked(int line);
    void PlayUpgrade(int line);
    void PlayCollected(int line);
    void PointAtLock(int line);
    void OnSpinDone(int line);
    void LaoshuStep(int leg);
    engine::ClipAnimator* LineSpin(int line) const;

    engine::Handle<CreatMgr> creat_;
    engine::Handle<OrderMgr> orders_;
    int linesListener_ = 0, sceneListener_ = 0, unlockStartedListener_ = 0, unlockedListener_ = 0;
    int upgradeListener_ = 0, collectedListener_ = 0, lockListener_ = 0, handListener_ = 0;
    int outFoodListener_ = 0;
    float speed_ = 1;
};
