/*
 * Compares two lists of draw operations and checks which screen areas are reported as changed,
 * then checks the merging of rectangles by itself. Damage yields rectangles that MergeDisjoint
 * turns into non-overlapping ones, and only after that step do summed areas equal real coverage.
 * The tests bound the result from both sides: expected rectangles must be fully covered, and the
 * total area may not exceed a limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/DrawList.h"

using namespace engine::render;

namespace {
DrawOp Box(int x, int y, int w, int h, Color c = colors::kWhite) {
    DrawOp op;
    op.kind = DrawOp::Kind::Sprite;
    op.image.corners = Quad::FromRect(
        {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)});
    op.image.color = c;
    op.bounds = {x, y, w, h};
    // Comes last because the hash is taken from the op as filled in so far.
    op.hash = HashOf(op);
    return op;
}
// Counts overlapping parts twice, so the sum is the covered area only for disjoint rectangles.
int64_t Area(const std::vector<PixelRect>& rects) {
    int64_t a = 0;
    for (const PixelRect& r : rects) a += r.Area();
    return a;
}
}  // namespace

TEST(DrawList, DamageCoversWhatChangedAndNothingElse) {
    const DrawOp ground = Box(0, 0, 100, 100), a = Box(10, 10, 10, 10), b = Box(50, 50, 10, 10);
    struct Case {
        const char* name;
        std::vector<DrawOp> before, after;
        std::vector<PixelRect> damaged;  // each must be covered
        int64_t maxArea;
    };
    // Limits leave room for different merges: in "moved" the old and new boxes join to 12 by 10,
    // or 120, but 200 allows both in full. In "reordered" only the shared 5 by 5 corner must be
    // covered, while 100 allows repainting one whole box.
    const Case cases[] = {
        {"unchanged", {ground, a, b}, {ground, a, b}, {}, 0},
        {"moved",
         {ground, a, b},
         {ground, Box(12, 10, 10, 10), b},
         {{10, 10, 10, 10}, {12, 10, 10, 10}},
         200},
        {"recoloured",
         {ground, a, b},
         {ground, a, Box(50, 50, 10, 10, colors::kBlack)},
         {{50, 50, 10, 10}},
         100},
        {"appeared", {ground, b}, {ground, a, b}, {{10, 10, 10, 10}}, 100},
        {"gone", {ground, a, b}, {ground, b}, {{10, 10, 10, 10}}, 100},
        // The same ops, but the two overlapping ones swapped: one of them counts as changed.
        {"reordered",
         {ground, a, Box(15, 15, 10, 10)},
         {ground, Box(15, 15, 10, 10), a},
         {{15, 15, 5, 5}},
         100},
        // An op repeated at one place stays paired with its twin.
        {"duplicates", {ground, a, a}, {ground, a, a, b}, {{50, 50, 10, 10}}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PixelRect> d = MergeDisjoint(Damage(c.before, c.after));
        // Catches damage that is too wide: repainting the ground would cost 10000.
        EXPECT_LE(Area(d), c.maxArea);
        for (const PixelRect& want : c.damaged) {
            // Adding the pieces is valid because d is disjoint; an overlap would push the sum
            // above the wanted area.
            int64_t covered = 0;
            for (const PixelRect& r : d) covered += r.Intersect(want).Area();
            EXPECT_EQ(covered, want.Area()) << want.x << "," << want.y;
        }
    }
}

TEST(DrawList, MergedRegionsNeverOverlapAndKeepTheirCount) {
    std::vector<PixelRect> rects;
    // Some neighbours overlap slightly: the first two, at (0, 0) and (7, 9), share 3 by 1 pixels.
    for (int i = 0; i < 20; ++i) rects.push_back({i * 7, (i % 3) * 9, 10, 10});
    // Going from 20 rectangles to at most 4 forces joins that take in extra area, which is allowed
    // as long as nothing is lost.
    std::vector<PixelRect> merged = MergeDisjoint(rects, 4);
    EXPECT_LE(merged.size(), 4u);
    for (size_t i = 0; i < merged.size(); ++i)
        for (size_t j = i + 1; j < merged.size(); ++j) EXPECT_FALSE(merged[i].Overlaps(merged[j]));
    for (const PixelRect& r : rects) {
        int64_t covered = 0;
        for (const PixelRect& m : merged) covered += m.Intersect(r).Area();
        // Equality checks both promises: less means a lost part, more means merged rectangles that
        // overlap.
        EXPECT_EQ(covered, r.Area());
    }
}
