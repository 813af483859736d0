// Feeds arbitrary bytes to the panel-template and animation-clip readers. Bad input must only ever
// produce TemplateError or a clip's runtime_error naming the file, never a crash or another exception.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/UiTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        engine::UiTemplate::Parse(bytes, "ui/Fuzz.json", "Fuzz");
    } catch (const engine::TemplateError&) {
    }
    try {
        engine::AnimationClip::Parse(bytes, "anim/fuzz.json", "fuzz");
    } catch (const std::runtime_error&) {
    }
    return 0;
}
