#pragma once
// The one seedable source of randomness.
#include <cstdint>

namespace engine {

struct Random {
    // Uniform integer in [min, maxExclusive); returns min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Uniform float in [min, max].
    static float Range(float min, float max);
    // Uniform in [0, 1].
    static float value();
    static void InitState(uint64_t seed);
};

}  // namespace engine
