/*
 * Gathers the rows of every configuration table into one value that can be visited, compared, read
 * and written as a whole. A single macro list generates both the members and the visits, so the
 * two cannot drift apart. A new table needs its row header included above and one entry in that
 * list, whose position sets its place in the visiting order.
 */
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

// Every table, in table order: X(row class, field of Data). The one list of the tables; the reader,
// the writer and the checks all walk it (through Data::Fields or this macro).
#define ZT_DATA_TABLES(X)                      \
    X(Order, orderBaseDatas)                   \
    X(Drop, dropBaseDatas)                     \
    X(Bath, bathBaseDatas)                     \
    X(Food, foodBaseDatas)                     \
    X(Flow, flowBaseDatas)                     \
    X(GameTask, gameTaskBaseDatas)             \
    X(SevenDay, sevenDayBaseDatas)             \
    X(GameEvent, gameEventBaseDatas)           \
    X(GameCards, gameCardsBaseDatas)           \
    X(Staff, staffBaseDatas)                   \
    X(WorkPlace, workPlaceBaseDatas)           \
    X(OutfoodOrder, outfoodOrderBaseDatas)     \
    X(BossOrder, bossOrderBaseDatas)           \
    X(AdvFood, advFoodBaseDatas)               \
    X(AdvCollect, advCollectBaseDatas)         \
    X(Shop, shopBaseDatas)                     \
    X(ShopTurn, shopTurnsBaseDatas)            \
    X(OnlineRewards, onlineRewardsBaseDatas)   \
    X(OrderRange, orderRangesBaseDatas)        \
    X(CheerfulRange, cheerfulRangesBaseDatas)  \
    X(AdvFoodSet, advFoodSetsBaseDatas)

// The configuration tables: one list of rows per table, in table order.
struct Data {
    static constexpr const char* kTypeName = "Data";

// Turns an entry such as X(Order, orderBaseDatas) into the member std::vector<Order>
// orderBaseDatas.
#define ZT_DATA_FIELD(Row, field) std::vector<Row> field;
    ZT_DATA_TABLES(ZT_DATA_FIELD)
#undef ZT_DATA_FIELD

    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
// The # makes the member's name a string, giving v("orderBaseDatas", self.orderBaseDatas).
// Renaming a member therefore also changes the name visitors see.
#define ZT_DATA_VISIT(Row, field) v(#field, self.field);
        ZT_DATA_TABLES(ZT_DATA_VISIT)
#undef ZT_DATA_VISIT
    }

    // Compares list by list and row by row, so the order of rows counts.
    friend bool operator==(const Data&, const Data&) = default;
};
