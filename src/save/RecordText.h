#pragma once
// The save record as indented JSON text (the save tool's form), for files that print a record and
// need not compile the JSON library for it.
#include <string>

struct LocalData;

namespace recordjson {
std::string RecordText(const LocalData& record);
}  // namespace recordjson
