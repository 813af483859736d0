/*
 * Runs a table of independent day pairs through LoginDay::Decide and compares both parts of the
 * verdict: whether to reset and the pair of days to keep.
 */
#include <gtest/gtest.h>

#include "core/LoginDay.h"

// The daily reset on day numbers: D is the day last reset, and also the latest ever reset unless
// the case says otherwise.
TEST(LoginDay, ResetsOnceADayWhateverTheClockOrZoneDoes) {
    constexpr int32_t D = 20594;
    struct Case {
        const char* what;
        LoginDay::Days days;
        int32_t today;
        bool reset;
        LoginDay::Days next;
    };
    // Going back 8 days resets and moves only the first number, {D - 8, D}, so the second still
    // remembers D. That is why day D does not reset again when the clock returns to it, although
    // it is later than D - 8; D + 1 does.
    const Case cases[] = {
        {"same day", {D, D}, D, false, {D, D}},
        {"next day", {D, D}, D + 1, true, {D + 1, D + 1}},
        {"a week later", {D, D}, D + 7, true, {D + 7, D + 7}},
        {"clock back a day, or a zone further west", {D, D}, D - 1, false, {D, D}},
        {"clock back a week: still tolerated", {D, D}, D - 7, false, {D, D}},
        {"clock back more than a week: taken as corrected", {D, D}, D - 8, true, {D - 8, D}},
        {"after the correction, the next day", {D - 8, D}, D - 7, true, {D - 7, D}},
        {"the clock returns to the latest day reset: not again", {D - 8, D}, D, false, {D, D}},
        {"and the day after it resets", {D, D}, D + 1, true, {D + 1, D + 1}},
        {"corrected from years ahead: later days reset as they come",
         {D - 3650, D},
         D - 3649,
         true,
         {D - 3649, D}},
    };
    for (const Case& c : cases) {
        const LoginDay::Verdict v = LoginDay::Decide(c.days, c.today);
        EXPECT_EQ(v.reset, c.reset) << c.what;
        EXPECT_EQ(v.next, c.next) << c.what;
    }
}
