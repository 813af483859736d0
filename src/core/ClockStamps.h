#pragma once
#include <cstdint>

struct LocalData;

// The time stamps of the record and of the key-value store against a device clock that may have
// been wrong before (set years ahead, then corrected) or be wrong now (set back, then returned).
class ClockStamps {
public:
    // Brings every stamp into [0, now]: one ahead of the clock becomes now, so each cool-down runs
    // from now instead of standing still until the clock catches up; one before 1970 (only an edited
    // record has those) becomes 0, so no rule's "now - stamp" can overflow. The sign-in's date is
    // only brought up to 0: the sign-in reads it against the clock itself. The last second of play
    // that was ahead, and how far the clock went back, are remembered for RealAbsence. Returns how many
    // stamps moved.
    static int BringIntoRange(LocalData& record, int64_t now);

    // Seconds away since `lastOffline`, counting only real absence: when the last play was behind a
    // clock set back and the clock has since returned, the absence runs from when that play really
    // ended (its stamp plus how far the clock had gone back). 0 when the clock stands before it.
    static int64_t RealAbsence(int64_t lastOffline, int64_t now);
};
