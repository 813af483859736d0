/*
 * Turns a Flow table row into number lists and answers questions about a line's level from them.
 * FromRow splits five comma-separated texts and throws on the first bad part, so no half-read line
 * is returned. The level getters share one bounds-checked lookup but index differently: seats and
 * batch size start at level 1, upgrade costs at level 0.
 */
#include "production/FlowUseData.h"

#include <charconv>

namespace {
template <class T>
std::vector<T> SplitNumbers(const std::string& text, const Flow& row, const char* column) {
    std::vector<T> out;
    // Without this exit an empty text would count as one empty part and throw.
    if (text.empty()) return out;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const size_t end = comma == std::string::npos ? text.size() : comma;
        T value{};
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        auto [ptr, ec] = std::from_chars(first, last, value);
        // from_chars stops at the first character it cannot use, so "12x" is caught by ptr !=
        // last. Empty parts, as in "1,,2" or "5,", and spaces, as in "1, 2", are rejected too.
        if (ec != std::errc() || ptr != last || first == last)
            throw FlowDataError("table Flow line " + std::to_string(row.id) + ": " + column + " part \"" +
                                std::string(first, last) + "\" is not a number");
        out.push_back(value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

template <class T>
T At(const std::vector<T>& list, int64_t index, T otherwise) {
    // The sign is tested before the cast, since -1 as size_t would become a huge index.
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)]
                                                                  : otherwise;
}
}  // namespace

FlowUseData FlowUseData::FromRow(const Flow& row, const std::vector<Food>& lineFoods) {
    FlowUseData f;
    f.id = row.id;
    f.name = row.name.str();
    f.time_init = row.time_init;
    f.time_inter = row.time_inter;
    f.placeIdList = SplitNumbers<int32_t>(row.placeId.str(), row, "placeId");
    f.consumeList = SplitNumbers<int64_t>(row.consume.str(), row, "consume");
    f.unlockSoftList = SplitNumbers<int32_t>(row.unlock.str(), row, "unlock");
    f.creatNumList = SplitNumbers<int32_t>(row.creatNum.str(), row, "creatNum");
    f.seatNumList = SplitNumbers<int32_t>(row.seatNum.str(), row, "seatNum");
    for (const Food& food : lineFoods) f.lowFoodList.push_back(food.fid);
    return f;
}

int32_t FlowUseData::SeatNum(int32_t level) const {
    // Widened before subtracting, so the lowest int32_t cannot overflow. Level 1 reads entry 0;
    // level 0 becomes -1 and gives 0.
    return At<int32_t>(seatNumList, int64_t{level} - 1, 0);
}

int32_t FlowUseData::CreatNum(int32_t level) const {
    return At<int32_t>(creatNumList, int64_t{level} - 1, 0);
}

int64_t FlowUseData::Consume(int32_t level) const {
    // No shift here: entry 0 is the step from level 0 to 1. With three prices, level 2 reads the
    // last and level 3 gives -1.
    return At<int64_t>(consumeList, level, -1);
}

int32_t FlowUseData::UnlockSoft(int32_t level) const {
    return At<int32_t>(unlockSoftList, level, -1);
}
