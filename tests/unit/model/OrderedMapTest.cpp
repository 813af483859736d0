/*
 * Checks that the map enumerates in insertion order while lookups by key stay right through adds
 * and erases. The second test keeps a plain vector as the expected order and compares the whole
 * map with it after each change in its two main loops.
 */
#include <gtest/gtest.h>

#include "save/OrderedMap.h"

TEST(OrderedMap, EnumeratesInInsertionOrderAndKeepsIndexAfterErase) {
    OrderedMap<int, int> m;
    m[5] = 50;
    m[1] = 10;
    m[3] = 30;
    // Add refuses a key already present and keeps its value, so 1 still maps to 10 below.
    EXPECT_FALSE(m.Add(1, 99));
    ASSERT_TRUE(m.erase(5));
    m[7] = 70;
    std::vector<std::pair<int, int>> got(m.begin(), m.end());
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{1, 10}, {3, 30}, {7, 70}}));
    EXPECT_EQ(m.at(3), 30);
    EXPECT_EQ(m.find(7)->second, 70);
    EXPECT_FALSE(m.contains(5));
}

// Small maps are searched in place and large ones through an index: growing and shrinking across the
// boundary must keep every lookup and the order right.
TEST(OrderedMap, LookupsStayRightAcrossTheIndexBoundary) {
    OrderedMap<int, int> m;
    std::vector<int> order;
    auto check = [&] {
        ASSERT_EQ(m.size(), order.size());
        size_t i = 0;
        for (const auto& [k, v] : m) {
            ASSERT_EQ(k, order[i++]);
            ASSERT_EQ(v, k * 3);
            ASSERT_EQ(m.at(k), k * 3);
        }
        ASSERT_FALSE(m.contains(-1));
    };
    for (int k = 0; k < 80; ++k) {
        // 37 and 101 share no factor, so the 80 keys are distinct and unsorted: 0, 37, 74, 10 and
        // so on.
        int key = (k * 37) % 101;
        m[key] = key * 3;
        order.push_back(key);
        check();
    }
    for (int k = 0; k < 70; ++k) {
        // The index wraps at the current size, which shrinks by one per round, so erasures hit
        // varied positions.
        int key = order[static_cast<size_t>(k * 7) % order.size()];
        ASSERT_TRUE(m.erase(key));
        std::erase(order, key);
        ASSERT_FALSE(m.contains(key));
        check();
    }
    for (int key : {200, 201, 202}) {
        // Keys from 200 up can't clash with survivors, which are all below 101.
        ASSERT_TRUE(m.Add(key, key * 3));
        order.push_back(key);
    }
    check();
    OrderedMap<int, int> copy = m;
    EXPECT_TRUE(copy == m);
    EXPECT_EQ(copy.at(201), 603);
}
