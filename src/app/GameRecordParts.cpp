#include "app/GameRecordParts.h"

#include "core/GameRoot.h"
#include "core/RecordParts.h"
#include "tasks/GameTaskMgr.h"

void GameRecordParts::RegisterAll() {
    RecordParts::Register(
        {"GameTaskMgr", &GameTaskMgr::NewGame, &GameTaskMgr::Repair, &GameTaskMgr::DailyReset});
    GameRoot::initTaskManager = [] { GameTaskMgr::Instance()->Init(); };
}
