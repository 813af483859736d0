#include "bathhouse/RelaxationMap.h"

#include <algorithm>
#include <limits>

#include "base/Log.h"
#include "bathhouse/RelaxaFlow.h"
#include "bathhouse/RelaxationMgr.h"
#include "bathhouse/RelaxationObjItem.h"
#include "core/GameRoot.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "production/CreatMgr.h"
#include "sdk/SDKMgr.h"
#include "tasks/GameTaskMgr.h"
#include "ui/TopBarPanel.h"
#include "ui/UIManager.h"

void RelaxationMap::Awake() {
    if (engine::GameObject* b = gameObject()->Find("Bg")) bg = b->GetComponent<engine::Image>();
    if (engine::GameObject* flow = gameObject()->Find("Flow"); flow && !flow->GetComponent<RelaxaFlow>())
        flow->AddComponent<RelaxaFlow>();
    relaxationItems.clear();
    for (int32_t i = 1; i <= RelaxationMgr::kItemsPerMap; ++i) {
        engine::GameObject* node = gameObject()->Find("Items/Deco" + std::to_string(i));
        if (!node) {
            Log::PrintErr(gameObject()->name + ": no decoration Items/Deco" + std::to_string(i));
            continue;
        }
        auto* item = node->GetComponent<RelaxationObjItem>();
        if (!item) item = node->AddComponent<RelaxationObjItem>();
        item->index = i - 1;
        relaxationItems.push_back(item);
    }
}

void RelaxationMap::InitData(int32_t _mapId, const std::vector<Bath>& bathDatas) {
    mapId = _mapId;
    if (bg) bg->SetSprite("relax_bg" + std::to_string(mapId));
    RelaxationObjItem* firstLow = nullptr;
    for (size_t i = 0; i < relaxationItems.size(); ++i) {
        RelaxationObjItem* item = relaxationItems[i];
        // A decoration the tables do not describe stays off the map.
        const bool described = i < bathDatas.size();
        item->gameObject()->SetActive(described);
        if (!described) continue;
        item->SetData(bathDatas[i]);
        if (!firstLow && item->Level() < 2) firstLow = item;
    }
    RelaxationMgr::Instance()->PlaceFinger(firstLow);
}

RelaxationObjItem* RelaxationMap::Item(int32_t id) const {
    for (RelaxationObjItem* item : relaxationItems)
        if (item && item->useData.id == id && item->gameObject()->activeSelf()) return item;
    return nullptr;
}

void RelaxationMap::UpLevel(const RelaxationData& selectData) {
    GameRoot& root = *GameRoot::Instance();
    LocalData& d = root.localData();
    RelaxationObjItem* item = Item(selectData.id);
    auto levels = d.relaxationData.levelData.find(mapId);
    if (!item || levels == d.relaxationData.levelData.end() || selectData.id < 1 ||
        static_cast<size_t>(selectData.id) > levels->second.size()) {
        Log::PrintErr("澡堂装饰不存在: map " + std::to_string(mapId) + " id " +
                      std::to_string(selectData.id));
        return;
    }
    int32_t& level = levels->second[static_cast<size_t>(selectData.id - 1)];
    if (level >= RelaxationMgr::kMaxLevel) {
        Log::PrintErr("已经达到最高级: " + selectData.name);
        return;
    }
    const int32_t L = level + 1;
    level = L;
    const int64_t price = RelaxationMgr::GetUpLevelPrice(selectData, L - 1);
    root.ReduceGold(price);
    d.soft = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{d.soft} + selectData.cheerful, 0, std::numeric_limits<int32_t>::max()));
    CreatMgr::Instance()->RefreshUnlockCondiShow();
    const int64_t raise = L >= 2 ? selectData.GetBenefitGold(L) - selectData.GetBenefitGold(L - 1)
                                 : selectData.GetBenefitGold(1);
    d.goldSpeed += static_cast<float>(raise);
    if (auto* bar = UIManager::Instance()->GetUI<TopBarPanel>()) bar->ShowGoldReduce(price);
    // What the upgrade counts for, with the purchase: a map change or a quit during the effect
    // loses none of it.
    d.dailyTask_upLevelRelaxNum += 1;
    GameTaskMgr::Instance()->ProgressMainTask(2, 1);
    GameTaskMgr::Instance()->RefreshMainTask();
    SDKMgr::Instance()->relaxUp(selectData.name, L);
    root.NotifyCurrencyChanged();
    root.SaveData();
    item->UpLevel();
}
