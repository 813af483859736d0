#pragma once

namespace engine {
// Name the engine reports in its logs and window title when the game gives none.
const char* EngineName();
}  // namespace engine
