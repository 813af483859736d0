#pragma once
#include <vector>

#include "Scripts/Game/Model/Order.h"
#include "Scripts/Game/Model/Drop.h"
#include "Scripts/Game/Model/Bath.h"
#include "Scripts/Game/Model/Food.h"
#include "Scripts/Game/Model/Flow.h"
#include "Scripts/Game/Model/GameTask.h"
#include "Scripts/Game/Model/SevenDay.h"
#include "Scripts/Game/Model/GameEvent.h"
#include "Scripts/Game/Model/GameCards.h"
#include "Scripts/Game/Model/Staff.h"
#include "Scripts/Game/Model/WorkPlace.h"
#include "Scripts/Game/Model/OutfoodOrder.h"
#include "Scripts/Game/Model/BossOrder.h"
#include "Scripts/Game/Model/AdvFood.h"
#include "Scripts/Game/Model/AdvCollect.h"
#include "Scripts/Game/Model/Shop.h"
#include "Scripts/Game/Model/ShopTurn.h"
#include "Scripts/Game/Model/OnlineRewards.h"
#include "Scripts/Game/Model/OrderRange.h"
#include "Scripts/Game/Model/CheerfulRange.h"
#include "Scripts/Game/Model/AdvFoodSet.h"

// The configuration tables: one list of rows per table, in table order.
struct Data {
    static constexpr const char* kTypeName = "Data";

    std::vector<Order> orderBaseDatas;
    std::vector<Drop> dropBaseDatas;
    std::vector<Bath> bathBaseDatas;
    std::vector<Food> foodBaseDatas;
    std::vector<Flow> flowBaseDatas;
    std::vector<GameTask> gameTaskBaseDatas;
    std::vector<SevenDay> sevenDayBaseDatas;
    std::vector<GameEvent> gameEventBaseDatas;
    std::vector<GameCards> gameCardsBaseDatas;
    std::vector<Staff> staffBaseDatas;
    std::vector<WorkPlace> workPlaceBaseDatas;
    std::vector<OutfoodOrder> outfoodOrderBaseDatas;
    std::vector<BossOrder> bossOrderBaseDatas;
    std::vector<AdvFood> advFoodBaseDatas;
    std::vector<AdvCollect> advCollectBaseDatas;
    std::vector<Shop> shopBaseDatas;
    std::vector<ShopTurn> shopTurnsBaseDatas;
    std::vector<OnlineRewards> onlineRewardsBaseDatas;
    std::vector<OrderRange> orderRangesBaseDatas;
    std::vector<CheerfulRange> cheerfulRangesBaseDatas;
    std::vector<AdvFoodSet> advFoodSetsBaseDatas;

    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("orderBaseDatas", self.orderBaseDatas);
        v("dropBaseDatas", self.dropBaseDatas);
        v("bathBaseDatas", self.bathBaseDatas);
        v("foodBaseDatas", self.foodBaseDatas);
        v("flowBaseDatas", self.flowBaseDatas);
        v("gameTaskBaseDatas", self.gameTaskBaseDatas);
        v("sevenDayBaseDatas", self.sevenDayBaseDatas);
        v("gameEventBaseDatas", self.gameEventBaseDatas);
        v("gameCardsBaseDatas", self.gameCardsBaseDatas);
        v("staffBaseDatas", self.staffBaseDatas);
        v("workPlaceBaseDatas", self.workPlaceBaseDatas);
        v("outfoodOrderBaseDatas", self.outfoodOrderBaseDatas);
        v("bossOrderBaseDatas", self.bossOrderBaseDatas);
        v("advFoodBaseDatas", self.advFoodBaseDatas);
        v("advCollectBaseDatas", self.advCollectBaseDatas);
        v("shopBaseDatas", self.shopBaseDatas);
        v("shopTurnsBaseDatas", self.shopTurnsBaseDatas);
        v("onlineRewardsBaseDatas", self.onlineRewardsBaseDatas);
        v("orderRangesBaseDatas", self.orderRangesBaseDatas);
        v("cheerfulRangesBaseDatas", self.cheerfulRangesBaseDatas);
        v("advFoodSetsBaseDatas", self.advFoodSetsBaseDatas);
    }

    friend bool operator==(const Data&, const Data&) = default;
};
