/*
 * Loads the project's real tables, checks them together with the art folder, and skips the test
 * when no tables are there.
 */
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "TableLoader.h"

namespace {

TEST(ShippedTables, PassEveryRule) {
    const auto dir = testpaths::SourceDir() / "data" / "tables";
    if (!tablegen::HasTableSources(dir)) GTEST_SKIP() << "data/tables holds no tables yet";
    tablegen::Diagnostics diag;
    tablegen::LoadAndCheck(dir, diag, "data/tables", testpaths::SourceDir() / "assets" / "art");
    EXPECT_TRUE(diag.Empty()) << diag.ToString();
}

}  // namespace
