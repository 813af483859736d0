/*
 * Keeps the registered record parts in one list and runs each stage's hooks over it in list order,
 * skipping parts that leave that hook null.
 */
#include "core/RecordParts.h"

#include <utility>

namespace {
// Built on the first call, so Register works even from another file's static initialiser.
std::vector<RecordPart>& Parts() {
    static std::vector<RecordPart> parts;
    return parts;
}
}  // namespace

void RecordParts::Register(RecordPart part) {
    for (RecordPart& p : Parts())
        if (p.name == part.name) {
            // Overwriting in place keeps the part's position, and with it the order in which the
            // hooks run.
            p = std::move(part);
            return;
        }
    Parts().push_back(std::move(part));
}

const std::vector<RecordPart>& RecordParts::All() {
    return Parts();
}

void RecordParts::Clear() {
    Parts().clear();
}

void RecordParts::NewGame(LocalData& record, const Data& tables) {
    for (const RecordPart& p : Parts())
        if (p.newGame) p.newGame(record, tables);
}

void RecordParts::Repair(LocalData& record, const Data& tables) {
    for (const RecordPart& p : Parts())
        if (p.repair) p.repair(record, tables);
}

void RecordParts::DailyReset(LocalData& record, const Data& tables) {
    for (const RecordPart& p : Parts())
        if (p.dailyReset) p.dailyReset(record, tables);
}
