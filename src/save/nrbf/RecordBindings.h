#pragma once
// The binding of the two root records, the save (LocalData) and the tables (Data), is compiled once,
// in RecordBindings.cpp: it is most of the code the binding templates make, and every file that reads
// or writes a save would otherwise compile it again.
#include "Scripts/Game/Model/Data.h"
#include "save/LocalData.h"
#include "save/nrbf/NrbfBinding.h"

namespace nrbf {
extern template std::vector<uint8_t> Serialize<LocalData>(const LocalData&);
extern template LocalData Deserialize<LocalData>(std::span<const uint8_t>);
extern template std::vector<uint8_t> Serialize<Data>(const Data&);
extern template Data Deserialize<Data>(std::span<const uint8_t>);
}  // namespace nrbf
