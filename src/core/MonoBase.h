#pragma once
#include <any>
#include <vector>

#include "engine/Component.h"

// A component driven by the game root's registry rather than by the engine's own callbacks: the
// root calls OnUpdate and OnFixedUpdate, larger `order` first, and relays messages by object name.
class MonoBase : public engine::Behaviour {
public:
    int order = 0;

    virtual void OnAwake() {}
    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnDisPose() {}
    virtual void OnExecuteMessage(const std::vector<std::any>& message) {}

protected:
    // Creation hook: join the registry, then OnAwake.
    void Awake() override;
    void OnDestroy() override {}
};
