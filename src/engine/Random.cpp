/*
 * Draws every number from one shared generator, seeded from the system on first use; InitState
 * restarts it for a repeatable sequence.
 */
#include "engine/Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937_64& Source() {
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}
}  // namespace

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // The distribution includes both ends, hence the minus 1: Range(0, 3) yields 0, 1 or 2.
    std::uniform_int_distribution<int64_t> d(min, static_cast<int64_t>(maxExclusive) - 1);
    return static_cast<int>(d(Source()));
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    std::uniform_real_distribution<double> d(0.0, 1.0);
    return static_cast<float>(min + (max - min) * d(Source()));
}

float Random::value() {
    return Range(0.f, 1.f);
}

void Random::InitState(uint64_t seed) {
    Source().seed(seed);
}

}  // namespace engine
