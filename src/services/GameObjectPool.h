#pragma once
#include <map>
#include <string>
#include <vector>

#include "base/Singleton.h"
#include "engine/GameObject.h"

// Inactive copies of templates kept for reuse, keyed by the name an instance carries
// (template name + "(Clone)").
class GameObjectPool : public Singleton<GameObjectPool> {
public:
    std::map<std::string, std::vector<engine::Handle<engine::GameObject>>> mObjDic;

    // A pooled instance of the template (activated, under parent when given) or a new one.
    engine::GameObject* GetInstance(const std::string& name, engine::GameObject* parent = nullptr);
    // Deactivates the object and keeps it for the next GetInstance of its template.
    void ReturnInstance(engine::GameObject* obj);
    // The same, `delay` seconds later.
    void ReturnInstance(engine::GameObject* obj, float delay);

private:
    friend class Singleton<GameObjectPool>;
    GameObjectPool();
};
