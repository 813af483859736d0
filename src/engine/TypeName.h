#pragma once
// The name of a class as written in code, without its namespace: "TipsPanel" for TipsPanel,
// "Button" for engine::Button. Panels, singletons and binding messages are named this way.
#include <string>
#include <typeinfo>

namespace engine {

std::string TypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

}  // namespace engine
