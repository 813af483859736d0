#pragma once

// Where the screens answer the rules. Managers call each other directly and announce changes
// through signals; what they need drawn (a tip, a pop-up, a panel opened) they ask through a
// request, and every request is answered here, once for the process and again each time the game
// scene builds its managers. A request nobody answers is a fault the tests name.
struct GameWiring {
    // Requests that live as long as the process (the notices of the rules).
    static void ConnectShell();
    // Requests of the game scene's managers, right after the scene has built them.
    static void ConnectGameScene();

private:
    // One part per group of features, each in its own file.
    static void ConnectProduction();
    static void ConnectScreens();
    static void ConnectScreensShell();
    static void ConnectFeatures();
};
