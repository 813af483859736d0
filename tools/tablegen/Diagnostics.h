#pragma once
#include <string>
#include <vector>

namespace tablegen {

// One problem in a table source. row and column count from 1 as a spreadsheet shows them; 0 means the
// problem concerns the whole file (or the whole row).
struct Diagnostic {
    std::string file;
    int row = 0;
    int column = 0;
    std::string message;

    // "file:row:column: message"
    std::string ToString() const;
};

class Diagnostics {
public:
    void Add(std::string file, int row, int column, std::string message);
    bool Empty() const { return items_.empty(); }
    size_t Count() const { return items_.size(); }
    const std::vector<Diagnostic>& Items() const { return items_; }
    // All problems, one a line, ordered by file, row and column.
    std::string ToString() const;

private:
    std::vector<Diagnostic> items_;
};

}  // namespace tablegen
