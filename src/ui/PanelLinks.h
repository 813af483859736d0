#pragma once
#include "engine/World.h"

// The links a panel keeps to the layers above it: one set per process, set by those layers once,
// and back to empty when the world is reset (tests start from nothing).
template <class Links>
Links& PanelLinks() {
    static Links links;
    static const bool hooked = [] {
        engine::World::Get().AddResetHook([] { links = {}; });
        return true;
    }();
    (void)hooked;
    return links;
}
