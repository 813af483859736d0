#pragma once
#include <string>

#include "engine/Component.h"

namespace engine {

// Marks the root of an instantiated template, so bindings can name the file in their messages.
class TemplateInstance final : public Component {
public:
    std::string templateName;
    std::string file;
};

}  // namespace engine
