#include "Diagnostics.h"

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
    std::string text;
    for (const auto& item : items_) text += item.ToString() + "\n";
    return text;
}

}  // namespace tablegen
