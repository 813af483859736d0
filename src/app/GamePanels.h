#pragma once

// Registers every panel class of the game with the panel manager, so a panel opened only by its
// name still gets its component. One explicit list: a static library drops self-registering files
// that nothing else references.
class GamePanels {
public:
    static void RegisterAll();
};
