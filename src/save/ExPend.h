#pragma once
#include <string>
#include <string_view>

struct ExPend {
    // The last component of a path written with either separator.
    static std::string SubPath(std::string_view path);
};
