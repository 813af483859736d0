#pragma once

// The game's two scenes: the start scene (root, canvas, start screen) and "game" (the game control,
// the scene root and the managers of every feature). Registered once per process.
struct GameScene {
    static void Register();
    // Builds the start scene in the current world (the root must exist).
    static void BuildStart();
    // Builds the game scene's objects; World::LoadScene("game") runs this.
    static void BuildGame();
};
