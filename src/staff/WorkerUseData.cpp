/*
 * Turns a Staff table row into the form the staff rules use: plain columns are copied and the
 * packed list columns are parsed into vectors. A bad list cell costs only that list, so the rest
 * of the worker still loads.
 */
#include "staff/WorkerUseData.h"

#include "Scripts/Game/Model/TableText.h"
#include "base/Log.h"

namespace {
// The result type is whatever the parser returns, and {} is its empty value on failure. Only
// TableTextError is caught; other exceptions pass through to the caller.
template <class Parse>
auto ParseCell(const Staff& row, const char* column, const NString& text, Parse parse)
    -> decltype(parse(text)) {
    try {
        return parse(text);
    } catch (const TableTextError& e) {
        Log::PrintErr("Staff " + std::to_string(row.id) + " " + column + ": " + e.problem() + " (" +
                      e.text() + ")");
        return {};
    }
}
}  // namespace

WorkerUseData WorkerUseData::FromRow(const Staff& row) {
    WorkerUseData w;
    w.id = row.id;
    w.name = row.name.str();
    w.rank = row.rank.str();
    w.star_up = row.star_up;
    w.maxLevel = row.level;
    w.skillDesc = row.skill_desc.str();
    w.benefitType = row.type;
    w.benefitList =
        ParseCell(row, "value", row.value, [](std::string_view t) { return TableText::ParseFloatList(t); });
    // Only logs. PerLevel and PerStar return 0 for a missing entry, so a short list is still
    // readable. A cell that failed to parse is logged here a second time, as its list is empty.
    if (w.benefitList.size() < 2)
        Log::PrintErr("Staff " + std::to_string(row.id) + " value: needs a benefit per level and per star");
    w.upLevelConsume = static_cast<float>(row.levelup_exp);
    w.upStarConsumeChipsList = ParseCell(row, "starup_exp", row.starup_exp,
                                         [](std::string_view t) { return TableText::ParseIntList(t); });
    w.upStarConsumeGoldList = ParseCell(row, "star_goldConsume", row.star_goldConsume,
                                        [](std::string_view t) { return TableText::ParseIntList(t); });
    w.resName = row.res.str();
    w.sourceFrom = row.staff_source;
    return w;
}
