/*
 * Instantiates the converters for the two large records here, and prints a save as JSON indented
 * by two spaces.
 */
#include "save/RecordJson.h"

#include "save/RecordText.h"

namespace recordjson {
template Json ToJson<LocalData>(const LocalData&);
template Json ToJson<Data>(const Data&);
template LocalData FromJson<LocalData>(const Json&);
template Data FromJson<Data>(const Json&);

std::string RecordText(const LocalData& record) {
    return ToJson(record).dump(2);
}
}  // namespace recordjson
