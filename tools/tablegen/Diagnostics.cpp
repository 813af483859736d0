#include "Diagnostics.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace tablegen {

std::string Diagnostic::ToString() const {
    std::string place = file;
    if (row > 0) place += ":" + std::to_string(row);
    if (row > 0 && column > 0) place += ":" + std::to_string(column);
    return place + ": " + message;
}

void Diagnostics::Add(std::string file, int row, int column, std::string message) {
    items_.push_back(Diagnostic{std::move(file), row, column, std::move(message)});
}

std::string Diagnostics::ToString() const {
    // In file order, so the list reads alongside the spreadsheet; rules found in one place keep their order.
    std::vector<const Diagnostic*> sorted;
    for (const auto& item : items_) sorted.push_back(&item);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Diagnostic* a, const Diagnostic* b) {
        return std::tie(a->file, a->row, a->column) < std::tie(b->file, b->row, b->column);
    });
    std::string text;
    for (const auto* item : sorted) text += item->ToString() + "\n";
    return text;
}

}  // namespace tablegen
