#include <gtest/gtest.h>

#include "OrderedMap.h"

TEST(OrderedMap, EnumeratesInInsertionOrderAndKeepsIndexAfterErase) {
    OrderedMap<int, int> m;
    m[5] = 50;
    m[1] = 10;
    m[3] = 30;
    EXPECT_FALSE(m.Add(1, 99));
    ASSERT_TRUE(m.erase(5));
    m[7] = 70;
    std::vector<std::pair<int, int>> got(m.begin(), m.end());
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{1, 10}, {3, 30}, {7, 70}}));
    EXPECT_EQ(m.at(3), 30);
    EXPECT_EQ(m.find(7)->second, 70);
    EXPECT_FALSE(m.contains(5));
}
