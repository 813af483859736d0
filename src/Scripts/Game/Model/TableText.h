#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Scripts/Game/Model/KeyValue.h"

// The packed texts of the table cells: a pair "a,b", a pair list "a,b;c,d", a number list "1,2,3" and the
// order tier "a,b-c,d;e,f". Parsing is strict so that a slip in the spreadsheet is caught rather than
// silently read as a different value: no whitespace, no empty part, no separator at either end, plain
// decimal numbers in the invariant format, and every value within its type's range.
class TableTextError : public std::runtime_error {
public:
    TableTextError(const std::string& problem, std::string_view text);
    // The whole text that failed, as it stands in the table.
    const std::string& text() const { return text_; }
    // What is wrong, without the text.
    const std::string& problem() const { return problem_; }

private:
    std::string problem_;
    std::string text_;
};

namespace TableText {

// One order alternative: the dishes (key) and counts (value) it asks for together.
using OrderAlternative = std::vector<KeyValue>;

// Single numbers: a decimal integer with an optional leading '-', or a finite decimal float.
int32_t ParseInt(std::string_view text);
int64_t ParseLong(std::string_view text);
float ParseFloat(std::string_view text);

// "a,b"
KeyValue ParsePair(std::string_view text);
// "a,b" where the second number is an amount that may have decimals (task rewards).
std::pair<int32_t, float> ParseIntFloatPair(std::string_view text);
// "a,b;c,d"
std::vector<KeyValue> ParsePairList(std::string_view text);
// "1,2,3"
std::vector<int32_t> ParseIntList(std::string_view text);
std::vector<int64_t> ParseLongList(std::string_view text);
std::vector<float> ParseFloatList(std::string_view text);
// "a,b-c,d;e,f": alternatives joined by ';', each a list of pairs joined by '-'.
std::vector<OrderAlternative> ParseOrderTier(std::string_view text);

}  // namespace TableText
