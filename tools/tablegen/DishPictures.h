#pragma once
#include "Diagnostics.h"
#include "EmojiSets.h"
#include "TableLoader.h"

namespace tablegen {

// Every dish picture the tables name (Food.sw_res, AdvFood.sw_res) must be one the art recipes can
// draw. artgen picks a dish's picture from the "dish" emoji set by the picture name, then by the dish
// name (assets/art/20_sprites_tables.json); a dish that finds none would fail later, in artgen.
// A picture name is reported once, at its first cell, whatever the number of rows naming it.
void CheckDishPictures(const LoadedTables& tables, const artgen::EmojiSets& sets, Diagnostics& diag);

}  // namespace tablegen
