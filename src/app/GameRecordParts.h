#pragma once

// The managers' shares of the save record's life, registered once per process in the order the game
// root runs them.
class GameRecordParts {
public:
    static void RegisterAll();
};
