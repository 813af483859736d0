/*
 * Supplies a fixed engine name as a static string that callers must not free.
 */
#include "engine/EngineInfo.h"

namespace engine {
const char* EngineName() { return "zaotang-engine"; }
}  // namespace engine
