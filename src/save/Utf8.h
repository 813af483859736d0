#pragma once
#include <string_view>

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF. Every text read from a
// file (saves, tables, table sources) is checked with this one rule.
class Utf8 {
public:
    static bool IsValid(std::string_view text);
};
