/*
 * Instances are handed out oldest first and come back inactive under their own name. When none is
 * left, ResourcesManager supplies a new one. The lists hold handles, so objects destroyed while
 * pooled are dropped at the next request.
 */
#include "services/GameObjectPool.h"

#include <algorithm>

#include "services/ResourcesManager.h"
#include "core/TaskMgr.h"
#include "engine/World.h"

GameObjectPool::GameObjectPool() {
    // A reset world destroys every pooled object; forget them with it.
    static bool hooked = false;
    // The flag outlives the instance, so a pool built again after a reset adds no second hook.
    if (!hooked) {
        hooked = true;
        engine::World::Get().AddResetHook([] { GameObjectPool::ResetInstance(); });
    }
}

engine::GameObject* GameObjectPool::GetInstance(const std::string& name, engine::GameObject* parent) {
    const std::string key = name + "(Clone)";
    auto it = mObjDic.find(key);
    if (it != mObjDic.end()) {
        auto& list = it->second;
        std::erase_if(list, [](const auto& h) { return !h; });
        if (!list.empty()) {
            engine::GameObject* go = list.front().get();
            list.erase(list.begin());
            go->SetActive(true);
            if (parent) go->SetParent(parent, false);
            return go;
        }
    } else {
        mObjDic[key];
    }
    return ResourcesManager::Instance()->GetObjInstance(name, parent);
}

void GameObjectPool::ReturnInstance(engine::GameObject* obj) {
    if (!obj || obj->IsDestroyed()) return;
    obj->SetActive(false);
    // The name must still be the template's plus "(Clone)": a "Coin" request looks up
    // "Coin(Clone)", so a renamed object would not be found.
    auto& list = mObjDic[obj->name];
    // Skips an object already pooled; listed twice, it could go to two callers at once.
    if (std::none_of(list.begin(), list.end(), [&](const auto& h) { return h.get() == obj; }))
        list.emplace_back(obj);
}

void GameObjectPool::ReturnInstance(engine::GameObject* obj, float delay) {
    // A handle, not the raw pointer: if the object is destroyed during the delay, get() gives null
    // and the return is skipped.
    engine::Handle<engine::GameObject> h(obj);
    TaskMgr::Instance()->AddTask([h] { GameObjectPool::Instance().ReturnInstance(h.get()); }, delay);
}
