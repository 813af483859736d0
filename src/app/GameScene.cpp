#include "app/GameScene.h"

#include "app/GameWiring.h"
#include "bathhouse/RelaxationMgr.h"
#include "core/GameRoot.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "game/GameControl.h"
#include "game/SceneRoot.h"
#include "production/CreatMgr.h"
#include "shop/ShopMgr.h"
#include "tasks/GameTaskMgr.h"
#include "tasks/GuideMgr.h"
#include "staff/WorkerMgr.h"
#include "orders/OrderMgr.h"
#include "masterchef/MaxOrderMgr.h"
#include "events/GameEventMgr.h"
#include "ui/UIManager.h"

void GameScene::Register() {
    engine::World::Get().RegisterScene(GameRoot::kGameScene, [] { BuildGame(); });
}

void GameScene::BuildStart() {
    if (!engine::GameObject::FindGlobal("Canvas")) engine::Canvas::Create("Canvas");
    UIManager::Instance();
}

void GameScene::BuildGame() {
    engine::Canvas::Create("Canvas");
    UIManager::Instance()->CanvasTrans();
    // The scene root and the game control first: the managers after them listen to their signals
    // as they are built.
    SceneRoot::Instance();
    GameControl::Instance();
    // Feature managers join here (one line each), after the two above.
    GameTaskMgr::Instance()->JoinGameScene();
    GuideMgr::Instance();
    WorkerMgr::Instance();
    CreatMgr::Instance();
    RelaxationMgr::Instance();
    OrderMgr::Instance();
    MaxOrderMgr::Instance();
    GameEventMgr::Instance();
    // Pays a draw or spin the last session decided but did not live to pay.
    ShopMgr::Instance();
    GameWiring::ConnectGameScene();
}
