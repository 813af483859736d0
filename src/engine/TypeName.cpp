#include "engine/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> d(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                  &std::free);
    std::string n = (status == 0 && d) ? d.get() : type.name();
    // Template arguments may hold "::" too; the class's own name ends before its first '<'.
    const size_t end = n.find('<');
    const size_t colon = n.rfind("::", end);
    return colon == std::string::npos ? n : n.substr(colon + 2);
}

}  // namespace engine
