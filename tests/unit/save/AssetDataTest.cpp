/*
 * Runs DefaultPersistentDataPath under four settings of XDG_DATA_HOME and then puts the variable
 * back for the tests that follow in this process.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "save/AssetData.h"

TEST(AssetData, PersistentFolderFollowsXdgDataHome) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the string getenv returned. Afterwards savedXdg is only
    // compared with null, to tell an unset variable from an empty one.
    const std::string keep = savedXdg ? savedXdg : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    struct Case {
        const char* xdg;  // nullptr: unset
        std::string expected;
    } cases[] = {
        {"/srv/data", "/srv/data/zaotang"},
        {"relative/dir", home + "/.local/share/zaotang"},  // only absolute values count
        {"", home + "/.local/share/zaotang"},
        {nullptr, home + "/.local/share/zaotang"},
    };
    for (const auto& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(AssetData::DefaultPersistentDataPath().string(), c.expected) << (c.xdg ? c.xdg : "unset");
    }
    if (savedXdg)
        setenv("XDG_DATA_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}
