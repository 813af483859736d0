/*
 * Lists which managers take part in creating, repairing and daily resetting the save record, as a
 * name followed by three function pointers in that order.
 */
#include "app/GameRecordParts.h"

#include "bathhouse/RelaxationMgr.h"
#include "core/GameRoot.h"
#include "core/RecordParts.h"
#include "masterchef/MaxOrderMgr.h"
#include "production/CreatMgr.h"
#include "shop/HuodongMgr.h"
#include "shop/ShopMgr.h"
#include "staff/WorkerMgr.h"
#include "orders/OrderMgr.h"
#include "tasks/GameTaskMgr.h"

void GameRecordParts::RegisterAll() {
    // The position in the braces decides the role, so a manager without a step needs nullptr in
    // that slot. For example, MaxOrderMgr has only a new-game step and ShopMgr only a repair step.
    RecordParts::Register(
        {"GameTaskMgr", &GameTaskMgr::NewGame, &GameTaskMgr::Repair, &GameTaskMgr::DailyReset});
    RecordParts::Register({"WorkerMgr", &WorkerMgr::NewGame, &WorkerMgr::Repair, nullptr});
    RecordParts::Register({"HuodongMgr", &HuodongMgr::NewGame, &HuodongMgr::Repair, &HuodongMgr::DailyReset});
    RecordParts::Register({"CreatMgr", &CreatMgr::NewGame, &CreatMgr::Repair, nullptr});
    RecordParts::Register(
        {"RelaxationMgr", &RelaxationMgr::NewGame, &RelaxationMgr::Repair, nullptr});
    RecordParts::Register({"OrderMgr", &OrderMgr::NewGame, &OrderMgr::Repair, &OrderMgr::DailyReset});
    RecordParts::Register({"MaxOrderMgr", &MaxOrderMgr::NewGame, nullptr, nullptr});
    RecordParts::Register({"ShopMgr", nullptr, &ShopMgr::Repair, nullptr});
}
