/*
 * Holds the explicit instantiations that the header's extern template declarations rely on, one
 * pair per root type.
 */
#include "save/nrbf/RecordBindings.h"

namespace nrbf {
template std::vector<uint8_t> Serialize<LocalData>(const LocalData&);
template LocalData Deserialize<LocalData>(std::span<const uint8_t>);
template std::vector<uint8_t> Serialize<Data>(const Data&);
template Data Deserialize<Data>(std::span<const uint8_t>);
}  // namespace nrbf
