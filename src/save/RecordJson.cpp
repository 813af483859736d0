#include "save/RecordJson.h"

namespace recordjson {
template Json ToJson<LocalData>(const LocalData&);
template Json ToJson<Data>(const Data&);
template LocalData FromJson<LocalData>(const Json&);
template Data FromJson<Data>(const Json&);
}  // namespace recordjson
