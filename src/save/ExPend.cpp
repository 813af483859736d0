/*
 * Turns backslashes into slashes in a copy, then returns what follows the last.
 */
#include "save/ExPend.h"

std::string ExPend::SubPath(std::string_view path) {
    std::string s(path);
    for (char& c : s)
        if (c == '\\') c = '/';
    auto slash = s.rfind('/');
    return slash == std::string::npos ? s : s.substr(slash + 1);
}
