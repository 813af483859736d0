#pragma once
#include "Diagnostics.h"
#include "TableLoader.h"

namespace tablegen {

// The rules the game relies on across rows and tables: unique keys, ids that must name rows of other
// tables, the packed texts, level lists of the right length, bands in ascending order and the like.
// Every broken rule is added to diag at the cell it concerns.
void CheckTableRules(const LoadedTables& tables, Diagnostics& diag);

// Reads and checks everything in dir. Cross-table rules run only once every cell has read cleanly, since
// a cell left at its default would only set off follow-up errors. With artDir (the art recipes) the
// dish pictures are checked against the pictures the recipes can draw.
LoadedTables LoadAndCheck(const std::filesystem::path& dir, Diagnostics& diag,
                          const std::string& displayDir = {}, const std::filesystem::path& artDir = {});

}  // namespace tablegen
