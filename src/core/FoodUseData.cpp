/*
 * Copies a Food row by position; keep the struct's field order.
 */
#include "core/FoodUseData.h"

FoodUseData FoodUseData::FromRow(const Food& row) {
    return FoodUseData{row.fid,    row.name.str(),   row.time,   row.flow,
                       row.unlock, row.sw_res.str(), row.benefit};
}
