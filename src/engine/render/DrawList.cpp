/*
 * Finds which pixels changed between two frames by comparing their lists of drawing calls. HashOf
 * condenses the content of an op into one number, which must already be stored in each op's hash
 * when Damage runs, because Damage compares only hashes and bounds. Damage returns possibly
 * overlapping regions, and MergeDisjoint turns such a list into a few rectangles that do not
 * overlap. The PixelRect helpers give both the same idea of an empty rectangle.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>

namespace engine::render {

// Rectangles that do not meet give a size of 0, never a negative one.
PixelRect PixelRect::Intersect(const PixelRect& o) const {
    int l = std::max(x, o.x), t = std::max(y, o.y);
    int r = std::min(Right(), o.Right()), b = std::min(Bottom(), o.Bottom());
    return {l, t, std::max(0, r - l), std::max(0, b - t)};
}

PixelRect PixelRect::Union(const PixelRect& o) const {
    // An empty rectangle is left out rather than joined, or a default one at 0,0 would stretch the
    // result to the origin.
    if (Empty()) return o;
    if (o.Empty()) return *this;
    int l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(Right(), o.Right()) - l, std::max(Bottom(), o.Bottom()) - t};
}

PixelRect PixelRect::Around(const Rect& r, int margin) {
    // Written as a negated test so that a NaN size also gives an empty rectangle.
    if (!(r.w > 0) || !(r.h > 0)) return {};
    // Far outside any output: clamp before converting, so a wild coordinate cannot overflow.
    auto clampF = [](float v) { return std::clamp(v, -1e7f, 1e7f); };
    // Edges round outward so partly covered pixels count: x 1.2 with width 2 spans 1.2 to 3.2 and
    // becomes pixels 1 to 4, a width of 3.
    int l = static_cast<int>(std::floor(clampF(r.x))) - margin;
    int t = static_cast<int>(std::floor(clampF(r.y))) - margin;
    int rr = static_cast<int>(std::ceil(clampF(r.Right()))) + margin;
    int b = static_cast<int>(std::ceil(clampF(r.Bottom()))) + margin;
    return {l, t, rr - l, b - t};
}

namespace {
// Mixing depends on order, so the same values fed in another sequence give another hash.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Mix(uint64_t v) {
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 1099511628211ull;
    }
    // Works on the bit pattern, so 0.0 and -0.0 differ; that can only cause a needless redraw, not
    // a missed one.
    void F(float v) { Mix(std::bit_cast<uint32_t>(v)); }
    void C(Color c) { Mix((uint64_t{c.r} << 24) | (uint64_t{c.g} << 16) | (uint64_t{c.b} << 8) | c.a); }
    void Q(const Quad& q) {
        for (const Vec2& p : q.p) {
            F(p.x);
            F(p.y);
        }
    }
};
}  // namespace

// Corners, colour and sprite address count for every kind, the rest only for the kind that uses
// it. A new field that affects pixels must be mixed in here, or Damage will take a changed op for
// an unchanged one.
uint64_t HashOf(const DrawOp& op) {
    Hasher k;
    k.Mix(static_cast<uint64_t>(op.kind));
    const ImageDraw& im = op.image;
    k.Q(im.corners);
    k.C(im.color);
    k.Mix(reinterpret_cast<uintptr_t>(im.sprite));
    switch (op.kind) {
        case DrawOp::Kind::Image:
            k.Mix(static_cast<uint64_t>(im.type));
            k.F(im.border.left);
            k.F(im.border.top);
            k.F(im.border.right);
            k.F(im.border.bottom);
            k.F(im.borderScale);
            // Each value gets its own bits in one word: method from bit 0, origin from bit 8, the
            // two flags at 16 and 17.
            k.Mix(static_cast<uint64_t>(im.fillMethod) | static_cast<uint64_t>(im.fillOrigin) << 8 |
                  uint64_t{im.fillClockwise} << 16 | uint64_t{im.preserveAspect} << 17);
            k.F(im.fillAmount);
            break;
        case DrawOp::Kind::Sprite:
            k.F(op.u0);
            k.F(op.v0);
            k.F(op.u1);
            k.F(op.v1);
            break;
        case DrawOp::Kind::RoundedRect:
            k.F(op.radius);
            break;
        case DrawOp::Kind::Text: {
            k.F(op.width);
            k.F(op.height);
            k.Mix(std::hash<std::string>{}(op.text));
            const TextStyle& s = op.style;
            k.F(s.fontSize);
            k.C(s.color);
            k.Mix(uint64_t{s.bold} | uint64_t{s.richText} << 1 | uint64_t{s.outline} << 2 |
                  static_cast<uint64_t>(s.hAlign) << 8 | static_cast<uint64_t>(s.vAlign) << 16 |
                  static_cast<uint64_t>(s.hOverflow) << 24 | static_cast<uint64_t>(s.vOverflow) << 32);
            k.F(s.lineSpacing);
            k.C(s.outlineColor);
            k.F(s.outlineWidth);
            k.F(s.opacity);
            break;
        }
    }
    // The flag is mixed even when false, while an unused clip rectangle is skipped so leftover
    // values in it cannot make equal ops differ.
    k.Mix(op.clipped);
    if (op.clipped) {
        k.F(op.clip.x);
        k.F(op.clip.y);
        k.F(op.clip.w);
        k.F(op.clip.h);
    }
    return k.h;
}

std::vector<PixelRect> Damage(const std::vector<DrawOp>& before, const std::vector<DrawOp>& after) {
    std::vector<PixelRect> out;
    // Pair each op of the new frame with the first unpaired equal op of the old one.
    std::unordered_map<uint64_t, std::vector<int>> byHash;
    byHash.reserve(before.size());
    // Filled from the last op to the first, so the earliest index sits at the back of each list,
    // where the search below starts.
    for (int i = static_cast<int>(before.size()) - 1; i >= 0; --i)
        byHash[before[static_cast<size_t>(i)].hash].push_back(i);
    std::vector<bool> paired(before.size(), false);
    std::vector<int> oldIndex;  // for each paired new op, in new order
    std::vector<size_t> newIndex;
    for (size_t j = 0; j < after.size(); ++j) {
        const DrawOp& op = after[j];
        auto it = byHash.find(op.hash);
        int match = -1;
        if (it != byHash.end()) {
            auto& list = it->second;
            // Equal content drawn at the same place; the hash leaves out the bounds.
            for (size_t k = list.size(); k-- > 0;) {
                if (before[static_cast<size_t>(list[k])].bounds == op.bounds) {
                    match = list[k];
                    // A matched op is used up, so duplicates pair one to one: two equal ops before
                    // and three after leave one reported as new.
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
                    break;
                }
            }
        }
        if (match < 0) {
            out.push_back(op.bounds);
            continue;
        }
        paired[static_cast<size_t>(match)] = true;
        oldIndex.push_back(match);
        newIndex.push_back(j);
    }
    // Old ops without a partner have vanished, and what lay beneath them must be drawn again.
    for (size_t i = 0; i < before.size(); ++i)
        if (!paired[i]) out.push_back(before[i].bounds);

    // Ops drawn in another order relative to the rest: keep the longest run that kept its order
    // (longest increasing subsequence of the old positions) and count the others as changed.
    const size_t n = oldIndex.size();
    // tailValue[p] is the smallest old position that ends a rising run of p + 1 ops, tailAt[p] is
    // where that op sits in oldIndex, and prev links each op to the one before it in its run. For
    // oldIndex {2, 0, 1} the run 0, 1 is kept and only the op from position 2 counts as moved.
    std::vector<int> tailValue, tailAt;
    std::vector<int> prev(n, -1);
    for (size_t i = 0; i < n; ++i) {
        auto pos = std::lower_bound(tailValue.begin(), tailValue.end(), oldIndex[i]) - tailValue.begin();
        if (pos > 0) prev[i] = tailAt[static_cast<size_t>(pos - 1)];
        if (static_cast<size_t>(pos) == tailValue.size()) {
            tailValue.push_back(oldIndex[i]);
            tailAt.push_back(static_cast<int>(i));
        } else {
            tailValue[static_cast<size_t>(pos)] = oldIndex[i];
            tailAt[static_cast<size_t>(pos)] = static_cast<int>(i);
        }
    }
    std::vector<bool> kept(n, false);
    // Walks the longest run backwards from its last op; with no paired ops it starts at -1 and
    // does nothing.
    for (int i = tailAt.empty() ? -1 : tailAt.back(); i >= 0; i = prev[static_cast<size_t>(i)])
        kept[static_cast<size_t>(i)] = true;
    for (size_t i = 0; i < n; ++i)
        if (!kept[i]) out.push_back(after[newIndex[i]].bounds);
    out.erase(std::remove_if(out.begin(), out.end(), [](const PixelRect& r) { return r.Empty(); }),
              out.end());
    return out;
}

std::vector<PixelRect> MergeDisjoint(std::vector<PixelRect> rects, size_t maxRects) {
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const PixelRect& r) { return r.Empty(); }),
                rects.end());
    // Each pass joins at most one pair and then starts over, since a grown rectangle may now
    // overlap one already checked. Every join removes a rectangle, so the loop ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                if (rects[i].Overlaps(rects[j])) {
                    rects[i] = rects[i].Union(rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
        // Reached only when nothing overlaps, so the areas below add up without counting a pixel
        // twice. A maxRects of 0 acts as 1, which guarantees a pair to join.
        if (!merged && rects.size() > std::max<size_t>(maxRects, 1)) {
            // Too many: join the pair that grows the covered area least.
            size_t bi = 0, bj = 1;
            int64_t best = INT64_MAX;
            for (size_t i = 0; i < rects.size(); ++i)
                for (size_t j = i + 1; j < rects.size(); ++j) {
                    // Counts the extra pixels a join would cover: 10x10 squares at x 0 and x 20
                    // have a 30x10 union, so 300 - 100 - 100 = 100.
                    int64_t grow = rects[i].Union(rects[j]).Area() - rects[i].Area() - rects[j].Area();
                    if (grow < best) {
                        best = grow;
                        bi = i;
                        bj = j;
                    }
                }
            rects[bi] = rects[bi].Union(rects[bj]);
            rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
            // Forces another pass, because the joined rectangle may reach over others.
            merged = true;
        }
    }
    return rects;
}

}  // namespace engine::render
