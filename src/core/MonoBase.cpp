/*
 * Puts a component into the root's registry before its own OnAwake runs.
 */
#include "core/MonoBase.h"

#include "core/GameRoot.h"

void MonoBase::Awake() {
    GameRoot::Instance()->OnRegiest(this);
    OnAwake();
}
