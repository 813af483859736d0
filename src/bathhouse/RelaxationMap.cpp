/*
 * Binds a map object's decoration nodes to their items once, then refills the same items whenever
 * a map is shown. Awake must run first, since InitData only walks the list it built. InitData
 * pairs items with table rows by position and passes the scene view the decoration for the finger.
 * Item then finds a shown decoration by its table id.
 */
#include "bathhouse/RelaxationMap.h"

#include "base/Log.h"
#include "bathhouse/RelaxaFlow.h"
#include "bathhouse/RelaxationMgr.h"
#include "bathhouse/RelaxationObjItem.h"
#include "bathhouse/RelaxationSceneView.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"

void RelaxationMap::Awake() {
    if (engine::GameObject* b = gameObject()->Find("Bg")) bg = b->GetComponent<engine::Image>();
    if (engine::GameObject* flow = gameObject()->Find("Flow"); flow && !flow->GetComponent<RelaxaFlow>())
        flow->AddComponent<RelaxaFlow>();
    relaxationItems.clear();
    // Node names count from 1 and index from 0: Items/Deco3 gets index 2.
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
    // The rows are drawn from the bottom up: a picture reaches up behind the row above, whose sign
    // and income badge then lie over it instead of under it.
    for (size_t i = 0; i < relaxationItems.size(); ++i)
        relaxationItems[i]->gameObject()->SetSiblingIndex(static_cast<int>(relaxationItems.size() - 1 - i));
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
        // Keeps the first decoration in list order below level 2; with levels 3, 1, 0 that is the
        // second. It stays null when all the shown ones have reached level 2.
        if (!firstLow && item->Level() < 2) firstLow = item;
    }
    if (RelaxationSceneView* view = RelaxationSceneView::Get()) view->PlaceFinger(firstLow);
}

RelaxationObjItem* RelaxationMap::Item(int32_t id) const {
    // A hidden item keeps the useData of the map it last showed, so without the activeSelf test an
    // old id could match.
    for (RelaxationObjItem* item : relaxationItems)
        if (item && item->useData.id == id && item->gameObject()->activeSelf()) return item;
    return nullptr;
}
