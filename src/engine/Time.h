#pragma once
// Frame time, as the usual engine's Time class. Written by World::Step, read by everyone.
namespace engine {

struct Time {
    static inline float deltaTime = 0;          // scaled seconds of this frame
    static inline float unscaledDeltaTime = 0;  // real seconds of this frame
    static inline float fixedDeltaTime = 0.02f;
    static inline float timeScale = 1;
    static inline float time = 0;  // scaled seconds since the world started
    static inline float unscaledTime = 0;
    static inline float fixedTime = 0;
    static inline int frameCount = 0;
    // Longest frame the game is told about; a stall beyond it slows game time instead of jumping.
    static inline float maximumDeltaTime = 1.0f / 3.0f;
};

}  // namespace engine
