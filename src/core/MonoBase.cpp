#include "MonoBase.h"

#include "GameRoot.h"

void MonoBase::Awake() {
    GameRoot::Instance()->OnRegiest(this);
    OnAwake();
}
