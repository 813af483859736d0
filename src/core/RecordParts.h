#pragma once
#include <string>
#include <vector>

struct Data;
struct LocalData;

// A manager's share of the save record's life: the values a new game starts with, how an older or
// edited record is brought into shape at start-up, and what a new local date resets. Each manager
// offers these as static functions of its class; the app registers them once, in a fixed order, and
// the game root runs them in that order (new game, then repair, then the daily reset when due).
struct RecordPart {
    std::string name;
    void (*newGame)(LocalData& record, const Data& tables) = nullptr;
    void (*repair)(LocalData& record, const Data& tables) = nullptr;
    void (*dailyReset)(LocalData& record, const Data& tables) = nullptr;
};

class RecordParts {
public:
    // Adds a part after those already registered; a second part of the same name replaces the first
    // in its place (registering twice is harmless).
    static void Register(RecordPart part);
    static const std::vector<RecordPart>& All();
    static void Clear();

    static void NewGame(LocalData& record, const Data& tables);
    static void Repair(LocalData& record, const Data& tables);
    static void DailyReset(LocalData& record, const Data& tables);
};
