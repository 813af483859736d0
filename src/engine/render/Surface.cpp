/*
 * Pixel operations on in-memory SDL surfaces with 32-bit ARGB pixels: creation, conversion,
 * blending, resizing, turning and spreading colour into empty pixels. Pixels hold straight alpha,
 * so Resample and TurnInto weigh colours by alpha while summing and divide it out again before
 * storing. BlendOver and Resample take a source in another format by going through AsArgb and free
 * the copy afterwards, BleedEdges leaves other formats untouched, and TurnInto reads its pixels as
 * ARGB8888 without checking. No state is kept between calls.
 */
#include "engine/render/Surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine::render {

SDL_Surface* NewSurface(int width, int height) {
    // Sizes below 1 are raised to 1, so a request for 0 x 20 yields a 1 x 20 surface.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_FillRect(s, nullptr, 0);
    return s;
}

// Null comes back for null input or a failed conversion. Callers compare the result with what they
// passed in to tell whether they own a copy.
SDL_Surface* AsArgb(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    return SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
}

// The destination is written as 32-bit ARGB without conversion, so it must already be ARGB8888.
void BlendOver(SDL_Surface* dst, SDL_Surface* srcIn, int x, int y, uint8_t alphaMul) {
    SDL_Surface* src = AsArgb(srcIn);
    if (!src || !dst) return;
    // Clips to the destination; with no overlap the loops do not run. At x = -3 drawing starts at
    // destination column 0, which reads source column 3.
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(dst->w, x + src->w), y1 = std::min(dst->h, y + src->h);
    for (int py = y0; py < y1; ++py) {
        auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + py * dst->pitch);
        auto* s = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) +
                                                    (py - y) * src->pitch);
        for (int px = x0; px < x1; ++px) {
            uint32_t sp = s[px - x];
            uint32_t sa = ((sp >> 24) * alphaMul + 127) / 255;
            if (sa == 0) continue;
            uint32_t dp = d[px];
            uint32_t da = dp >> 24;
            // An empty destination has no colour to contribute, so the source colour is taken
            // whole, as under an opaque source.
            if (sa == 255 || da == 0) {
                d[px] = (sa << 24) | (sp & 0xFFFFFF);
                continue;
            }
            // Straight-alpha "over": out = src*sa + dst*da*(1-sa), divided by the new alpha.
            uint32_t dw = da * (255 - sa) / 255;
            // Never zero here, as sa is at least 1. Half-opaque 200 over opaque 100: sa 128, dw
            // 127, oa 255, giving (200 * 128 + 100 * 127) / 255 = 150.
            uint32_t oa = sa + dw;
            auto ch = [&](int shift) {
                uint32_t sc = (sp >> shift) & 0xFF, dc = (dp >> shift) & 0xFF;
                return ((sc * sa + dc * dw) / oa) << shift;
            };
            d[px] = (oa << 24) | ch(16) | ch(8) | ch(0);
        }
    }
    if (src != srcIn) SDL_FreeSurface(src);
}

SDL_Surface* Resample(SDL_Surface* srcIn, int width, int height) {
    SDL_Surface* src = AsArgb(srcIn);
    if (!src) return nullptr;
    width = std::max(1, width);
    height = std::max(1, height);
    SDL_Surface* out = NewSurface(width, height);
    if (!out) return nullptr;
    // Source pixels per output pixel. Going from 3 wide to 2 gives 1.5, so output 0 takes source
    // pixel 0 with weight 1 and pixel 1 with weight 0.5.
    const double sx = static_cast<double>(src->w) / width, sy = static_cast<double>(src->h) / height;
    auto pixel = [&](int px, int py) {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) +
                                                 py * src->pitch)[px];
    };
    for (int oy = 0; oy < height; ++oy) {
        double fy0 = oy * sy, fy1 = fy0 + sy;
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + oy * out->pitch);
        for (int ox = 0; ox < width; ++ox) {
            double fx0 = ox * sx, fx1 = fx0 + sx;
            double a = 0, r = 0, g = 0, b = 0, area = 0;
            // Each output pixel averages the source area it covers (when enlarging: the nearest pixel).
            for (int py = static_cast<int>(fy0); py < std::min<double>(fy1, src->h); ++py) {
                // Height of the part of this source row that lies inside the output pixel's span;
                // wx is the same across columns.
                double wy = std::min<double>(py + 1, fy1) - std::max<double>(py, fy0);
                for (int px = static_cast<int>(fx0); px < std::min<double>(fx1, src->w); ++px) {
                    double wx = std::min<double>(px + 1, fx1) - std::max<double>(px, fx0);
                    double w = wx * wy;
                    uint32_t p = pixel(px, py);
                    double pa = (p >> 24) / 255.0;
                    a += pa * w;
                    r += ((p >> 16) & 0xFF) * pa * w;
                    g += ((p >> 8) & 0xFF) * pa * w;
                    b += (p & 0xFF) * pa * w;
                    area += w;
                }
            }
            // The pixel stays transparent black from NewSurface, and the divisions below never see
            // a zero.
            if (area <= 0 || a <= 0) continue;
            auto c = [&](double v) {
                return static_cast<uint32_t>(std::clamp(v / a, 0.0, 255.0) + 0.5) & 0xFF;
            };
            // Alpha is averaged over the whole area, transparent parts included, while colour is
            // averaged over the visible part only. Equal shares of opaque red and empty give alpha
            // 128 and still full red.
            uint32_t oa = static_cast<uint32_t>(std::clamp(a / area * 255.0, 0.0, 255.0) + 0.5);
            row[ox] = (oa << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
        }
    }
    if (src != srcIn) SDL_FreeSurface(src);
    return out;
}

}  // namespace engine::render

namespace engine::render {

void BleedEdges(SDL_Surface* s, int passes) {
    if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888) return;
    const int w = s->w, h = s->h;
    // A tightly packed copy, so neighbours are found by index whatever the surface's pitch.
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(&px[static_cast<size_t>(y) * w], static_cast<uint8_t*>(s->pixels) + y * s->pitch, w * 4u);
    // Pixels already given a colour count as sources in the next pass only.
    std::vector<uint8_t> known(px.size());
    for (size_t i = 0; i < px.size(); ++i) known[i] = (px[i] >> 24) != 0;
    // Marks go to a second array, so a pass reads only colours known before it began. The result
    // does not depend on scan order, and each pass reaches one pixel further out.
    std::vector<uint8_t> next = known;
    bool changed = false;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                size_t i = static_cast<size_t>(y) * w + x;
                if (known[i]) continue;
                uint32_t r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        size_t j = static_cast<size_t>(ny) * w + nx;
                        if (!known[j]) continue;
                        r += (px[j] >> 16) & 0xFF;
                        g += (px[j] >> 8) & 0xFF;
                        b += px[j] & 0xFF;
                        ++n;
                    }
                if (n == 0) continue;
                // Plain average of the known neighbours: reds 200 and 101 give 150.
                px[i] = ((r / n) << 16) | ((g / n) << 8) | (b / n);  // alpha stays 0
                next[i] = 1;
                changed = true;
            }
        }
        known = next;
    }
    if (!changed) return;
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, &px[static_cast<size_t>(y) * w], w * 4u);
}

// Walks the destination and looks up where each pixel comes from in the source, so no holes
// appear. Every destination pixel is overwritten, not blended.
void TurnInto(const SDL_Surface* src, SDL_Surface* dst, double cosine, double sine, bool mirrored) {
    const int sw = src->w, sh = src->h;
    auto at = [&](int x, int y) -> uint32_t {
        if (x < 0 || y < 0 || x >= sw || y >= sh) return 0;
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + y * src->pitch)[x];
    };
    const double hx = dst->w * 0.5, hy = dst->h * 0.5;
    for (int y = 0; y < dst->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + y * dst->pitch);
        for (int x = 0; x < dst->w; ++x) {
            const double dx = x + 0.5 - hx, dy = y + 0.5 - hy;
            // The turn run backwards. With cosine 0 and sine 1, a point 10 below the centre reads
            // from 10 right of the source's centre.
            double u = dx * cosine + dy * sine;
            const double v = -dx * sine + dy * cosine;
            // Flipping after the backward turn amounts to mirroring the source before the forward
            // one.
            if (mirrored) u = -u;
            // Whole numbers here fall on source pixel centres: unturned at equal widths of 8, x =
            // 3 gives fx = 3, an exact copy.
            const double fx = u + sw * 0.5 - 0.5, fy = v + sh * 0.5 - 0.5;
            // Floor rather than a plain cast, which would round -0.3 up to 0 and make the blend
            // weight negative.
            const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
            const double ax = fx - x0, ay = fy - y0;
            const uint32_t p[4] = {at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1), at(x0 + 1, y0 + 1)};
            const double wt[4] = {(1 - ax) * (1 - ay), ax * (1 - ay), (1 - ax) * ay, ax * ay};
            // Colours weighed by their alpha, so transparent neighbours add no dark fringe.
            double a = 0, r = 0, g = 0, b = 0;
            for (int i = 0; i < 4; ++i) {
                const double pa = (p[i] >> 24) * wt[i];
                a += pa;
                r += ((p[i] >> 16) & 0xFF) * pa;
                g += ((p[i] >> 8) & 0xFF) * pa;
                b += (p[i] & 0xFF) * pa;
            }
            // Practically invisible, and leaving here keeps the division by a away from zero.
            if (a <= 0.5) {
                row[x] = 0;
                continue;
            }
            auto channel = [&](double c) { return static_cast<uint32_t>(std::clamp(std::lround(c / a), 0L, 255L)); };
            row[x] = (static_cast<uint32_t>(std::lround(a)) << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
        }
    }
}

}  // namespace engine::render
