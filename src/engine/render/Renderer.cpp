#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/render/Surface.h"

namespace engine::render {

namespace {

SDL_Color ToSdl(Color c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

// An OpenGL that rasterises on the CPU (a virtual display, no GPU driver) costs more per frame than
// the software renderer, whose window updates need no GL at all.
bool RendersOnTheCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
    if (!name) return false;
    const std::string gl(name);
    const bool cpu = gl.find("llvmpipe") != std::string::npos || gl.find("softpipe") != std::string::npos ||
                     gl.find("Software Rasterizer") != std::string::npos;
    if (cpu) spdlog::info("renderer: OpenGL is {} on the CPU; drawing in software instead", gl);
    return cpu;
}

// Software drawing straight into the window's own pixels, which SDL hands to the display by itself
// (no GL texture in between: SDL would otherwise load the GL libraries just for that copy). The
// pixels stay ours between frames, so a frame can hand over only the parts that changed.
SDL_Renderer* CreateWindowSoftwareRenderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) return r;
    // A video driver with no pixel buffer of its own (Wayland) needs SDL's texture in between.
    spdlog::info("renderer: the window has no pixel buffer of its own ({}); drawing through a texture",
                 SDL_GetError());
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

bool InitLibraries(bool video) {
    if (video && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        spdlog::error("renderer: SDL video: {}", SDL_GetError());
        return false;
    }
    if (TTF_Init() != 0) {
        spdlog::error("renderer: SDL_ttf: {}", TTF_GetError());
        return false;
    }
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        spdlog::error("renderer: SDL_image PNG: {}", IMG_GetError());
    return true;
}

}  // namespace

std::unique_ptr<Renderer> Renderer::Create(const RendererOptions& o) {
    std::unique_ptr<Renderer> r(new Renderer());
    if (!InitLibraries(!o.headless)) return nullptr;
    r->videoInit_ = !o.headless;
    r->ttfInit_ = true;
    if (o.headless) {
        r->offscreen_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, o.width), std::max(1, o.height), 32,
                                                       SDL_PIXELFORMAT_ARGB8888);
        if (r->offscreen_) r->renderer_ = SDL_CreateSoftwareRenderer(r->offscreen_);
    } else {
        // No high-DPI backing store: output pixels then equal window points, the unit of mouse events.
        Uint32 flags = o.resizable ? SDL_WINDOW_RESIZABLE : 0;
        r->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      o.width, o.height, flags);
        if (!r->window_) {
            spdlog::error("renderer: cannot open window: {}", SDL_GetError());
            return nullptr;
        }
        if (!o.forceSoftware)
            r->renderer_ = SDL_CreateRenderer(
                r->window_, -1, SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
        if (r->renderer_ && RendersOnTheCpu(r->renderer_)) {
            SDL_DestroyRenderer(r->renderer_);
            r->renderer_ = nullptr;
        }
        if (r->renderer_) {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(r->renderer_, &info);
            r->accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
        } else {
            r->renderer_ = CreateWindowSoftwareRenderer(r->window_);
            r->windowSurface_ = r->renderer_ != nullptr;
        }
    }
    if (!r->renderer_) {
        spdlog::error("renderer: cannot create SDL renderer: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    r->fonts_ = std::make_unique<FontSet>();
    r->sprites_ = std::make_unique<SpriteStore>(r->renderer_, r->fonts_.get());
    r->texts_ = std::make_unique<TextCache>(r->renderer_, *r->fonts_);
    return r;
}

Renderer::~Renderer() {
    // Textures and fonts go before the renderer and the libraries they belong to.
    for (auto& [key, t] : scaledCopies_) SDL_DestroyTexture(t);
    scaledCopies_.clear();
    DropPrescaled();
    if (frame_) SDL_DestroyTexture(frame_);
    texts_.reset();
    sprites_.reset();
    fonts_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (offscreen_) SDL_FreeSurface(offscreen_);
    if (ttfInit_) TTF_Quit();
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Renderer::OutputSize(int& width, int& height) const {
    width = height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
}

void Renderer::BeginFrame(Color clear) {
    ++frameNumber_;
    sprites_->BeginFrame();
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (retained_) {
        clear_ = clear;
        ops_.clear();
        recording_ = true;
        if (window_ && !windowSurface_) {
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(renderer_, &w, &h);
            if (!frame_ || w != frameW_ || h != frameH_) {
                if (frame_) SDL_DestroyTexture(frame_);
                frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                           std::max(1, w), std::max(1, h));
                frameW_ = w;
                frameH_ = h;
                fullNext_ = true;
                if (!frame_) spdlog::error("renderer: no frame texture: {}", SDL_GetError());
            }
            SDL_SetRenderTarget(renderer_, frame_);
        }
        return;
    }
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

void Renderer::EndFrame() {
    if (!clips_.empty()) {
        spdlog::error("renderer: {} clip(s) still pushed at the end of the frame", clips_.size());
        clips_.clear();
        ApplyClip();
    }
    if (recording_) {
        recording_ = false;
        RedrawRetained();
    }
}

void Renderer::Present() {
    if (!window_) {
        SDL_RenderPresent(renderer_);  // finishes the frame on the offscreen surface
        return;
    }
    if (windowSurface_) {
        // Hand the display only what was redrawn since the last present.
        SDL_RenderFlush(renderer_);
        if (!retained_ || presentAll_)
            SDL_UpdateWindowSurface(window_);
        else if (!presentRects_.empty())
            SDL_UpdateWindowSurfaceRects(window_, presentRects_.data(), static_cast<int>(presentRects_.size()));
        presentRects_.clear();
        presentAll_ = false;
        return;
    }
    if (retained_ && frame_ && SDL_GetRenderTarget(renderer_) == frame_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
}

void Renderer::NotePresented(const PixelRect& region) {
    if (presentAll_) return;
    // Many small pieces cost the display more than one copy of everything.
    constexpr size_t kMostRects = 64;
    if (presentRects_.size() >= kMostRects) {
        presentAll_ = true;
        presentRects_.clear();
        return;
    }
    presentRects_.push_back(SDL_Rect{region.x, region.y, region.w, region.h});
}

void Renderer::SetRetained(bool on) {
    if (on == retained_) return;
    retained_ = on;
    recording_ = false;
    fullNext_ = true;
    ops_.clear();
    lastOps_.clear();
    if (!on && frame_) {
        if (SDL_GetRenderTarget(renderer_) == frame_) SDL_SetRenderTarget(renderer_, nullptr);
        SDL_DestroyTexture(frame_);
        frame_ = nullptr;
    }
}

void Renderer::Record(DrawOp op, const Rect& pixelBounds) {
    op.clipped = !clips_.empty();
    if (op.clipped) op.clip = clips_.back();
    int w = 0, h = 0;
    OutputSize(w, h);
    // Two pixels of margin: smoothed edges and the whole-pixel rounding of copies reach that far.
    PixelRect b = PixelRect::Around(pixelBounds, 2).Intersect({0, 0, w, h});
    if (op.clipped) b = b.Intersect(PixelRect::Around(op.clip));
    if (b.Empty()) return;  // nothing of it can show
    op.bounds = b;
    op.hash = HashOf(op);
    if (op.image.sprite) sprites_->Hold(op.image.sprite);  // in this frame, drawn or not
    ops_.push_back(std::move(op));
}

void Renderer::DrawOpNow(const DrawOp& op) {
    switch (op.kind) {
        case DrawOp::Kind::Image:
            DrawImageNow(op.image);
            break;
        case DrawOp::Kind::Sprite:
            SpriteQuad(op.image.corners, op.image.sprite, op.image.color, op.u0, op.v0, op.u1, op.v1);
            break;
        case DrawOp::Kind::RoundedRect:
            FillRoundedRectNow(op.image.corners.Bounds(), op.radius, op.image.color);
            break;
        case DrawOp::Kind::Text:
            DrawTextNow(op.image.corners, op.width, op.height, op.text, op.style);
            break;
    }
}

void Renderer::RedrawRetained() {
    int w = 0, h = 0;
    OutputSize(w, h);
    const PixelRect screen{0, 0, w, h};
    const uint64_t spriteGeneration = sprites_->generation();
    bool full = fullNext_ || w != lastW_ || h != lastH_ || spriteGeneration != lastSpriteGeneration_ ||
                transform_.scale != lastTransform_.scale || transform_.offsetX != lastTransform_.offsetX ||
                transform_.offsetY != lastTransform_.offsetY;
    std::vector<PixelRect> regions;
    if (!full) {
        regions = MergeDisjoint(Damage(lastOps_, ops_));
        int64_t area = 0;
        for (PixelRect& r : regions) {
            r = r.Intersect(screen);
            area += r.Area();
        }
        // Most of the screen changed: one pass over everything is cheaper than many clipped ones.
        full = area * 10 > screen.Area() * 6;
    }
    lastRedrawn_ = 0;
    if (full) {
        regions = {screen};
        fullNext_ = false;
        lastW_ = w;
        lastH_ = h;
        lastTransform_ = transform_;
        lastSpriteGeneration_ = spriteGeneration;
    }
    if (full) presentAll_ = true;
    for (const PixelRect& r : regions) {
        if (r.Empty()) continue;
        ReplayInto(r);
        NotePresented(r);
        lastRedrawn_ += r.Area();
    }
    clips_.clear();
    ApplyClip();
    lastOps_.swap(ops_);
    ops_.clear();
}

void Renderer::ReplayInto(const PixelRect& region) {
    const Rect area{static_cast<float>(region.x), static_cast<float>(region.y), static_cast<float>(region.w),
                    static_cast<float>(region.h)};
    clips_.assign(1, area);
    ApplyClip();
    SDL_Rect r{region.x, region.y, region.w, region.h};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
    SDL_RenderFillRect(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const DrawOp& op : ops_) {
        if (!op.bounds.Overlaps(region)) continue;
        clips_.assign(1, op.clipped ? op.clip.Intersect(area) : area);
        ApplyClip();
        DrawOpNow(op);
    }
}

namespace {
// The rectangle between two corners in pixels, each edge rounded on its own. The edges are taken as
// given, never as a position plus a size: pieces that share an edge share its exact value, and a
// size added back could land that edge on the other side of a half pixel.
SDL_FRect SnapToPixels(Vec2 a, Vec2 b) {
    const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const float top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    const float x0 = std::round(left), y0 = std::round(top);
    float x1 = std::round(right), y1 = std::round(bottom);
    // Something of at least half a pixel stays visible as one pixel.
    if (x1 == x0 && right - left >= 0.5f) x1 = x0 + 1;
    if (y1 == y0 && bottom - top >= 0.5f) y1 = y0 + 1;
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

namespace {
// An opaque sprite drawn untinted lands as it is: a straight copy gives the same pixels as blending
// and the software renderer does it several times faster (backgrounds under animated parts).
class CopyOpaque {
public:
    CopyOpaque(SDL_Texture* texture, const Sprite* sprite, Color tint)
        : texture_(sprite && sprite->opaque && tint.a == 255 ? texture : nullptr) {
        if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    }
    ~CopyOpaque() {
        if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    }
    CopyOpaque(const CopyOpaque&) = delete;
    CopyOpaque& operator=(const CopyOpaque&) = delete;

private:
    SDL_Texture* texture_;
};
}  // namespace

void Renderer::Geometry(SDL_Texture* texture, const Vec2* points, const Vec2* uv, int count,
                        const int* indices, int indexCount, Color color, const uint8_t* alphas) {
    if (count <= 0 || color.a == 0) return;
    verts_.resize(static_cast<size_t>(count));
    SDL_Color c = ToSdl(color);
    for (int i = 0; i < count; ++i) {
        Vec2 px = transform_.ToPixel(points[i]);
        verts_[i].position = SDL_FPoint{px.x, px.y};
        verts_[i].color = c;
        if (alphas) verts_[i].color.a = static_cast<uint8_t>(c.a * alphas[i] / 255);
        verts_[i].tex_coord = uv ? SDL_FPoint{uv[i].x, uv[i].y} : SDL_FPoint{0, 0};
    }
    SDL_RenderGeometry(renderer_, texture, verts_.data(), count, indices, indexCount);
    ++drawCalls_;
}

void Renderer::FillQuad(const Quad& q, Color color) {
    if (recording_) {
        DrawOp op;
        op.kind = DrawOp::Kind::Sprite;
        op.image.corners = q;
        op.image.color = color;
        if (color.a) Record(std::move(op), transform_.ToPixel(q.Bounds()));
        return;
    }
    if (color.a == 0) return;
    if (q.IsAxisAligned()) {
        // Upright fills land on whole pixels as upright copies do, so fills that meet (cells of a
        // grid, rows of a list) leave no seam between them.
        const SDL_FRect r = SnapToPixels(transform_.ToPixel(q.p[0]), transform_.ToPixel(q.p[2]));
        if (r.w <= 0 || r.h <= 0) return;
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &r);
        ++drawCalls_;
        return;
    }
    static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
    Geometry(nullptr, q.p.data(), nullptr, 4, kIdx, 6, color);
}

void Renderer::FillRect(const Rect& rect, Color color) {
    FillQuad(Quad::FromRect(rect), color);
}

void Renderer::FillRoundedRect(const Rect& rect, float radius, Color color) {
    if (recording_) {
        DrawOp op;
        op.kind = DrawOp::Kind::RoundedRect;
        op.image.corners = Quad::FromRect(rect);
        op.image.color = color;
        op.radius = radius;
        if (color.a) Record(std::move(op), transform_.ToPixel(rect));
        return;
    }
    FillRoundedRectNow(rect, radius, color);
}

void Renderer::FillRoundedRectNow(const Rect& rect, float radius, Color color) {
    radius = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) * 0.5f);
    if (radius * transform_.scale < 0.5f) {
        FillRect(rect, color);
        return;
    }
    // A convex outline: a fan from the centre over four quarter circles, inside a one-pixel ring
    // that fades out, so the curve does not look stair-stepped.
    const int steps = std::clamp(static_cast<int>(radius * transform_.scale / 2), 3, 16);
    const float half = 0.5f / std::max(transform_.scale, 1e-3f);
    std::vector<Vec2> pts{{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f}};
    std::vector<uint8_t> alphas{255};
    const Vec2 centres[4] = {{rect.Right() - radius, rect.y + radius},
                             {rect.Right() - radius, rect.Bottom() - radius},
                             {rect.x + radius, rect.Bottom() - radius},
                             {rect.x + radius, rect.y + radius}};
    for (int corner = 0; corner < 4; ++corner) {
        for (int s = 0; s <= steps; ++s) {
            double a = (corner - 1) * std::numbers::pi / 2 + s * std::numbers::pi / 2 / steps;
            Vec2 dir{static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
            pts.push_back(centres[corner] + dir * std::max(0.0f, radius - half));
            pts.push_back(centres[corner] + dir * (radius + half));
            alphas.push_back(255);
            alphas.push_back(0);
        }
    }
    std::vector<int> idx;
    const int n = (static_cast<int>(pts.size()) - 1) / 2;
    for (int i = 0; i < n; ++i) {
        int in0 = 1 + 2 * i, out0 = in0 + 1, in1 = 1 + 2 * ((i + 1) % n), out1 = in1 + 1;
        idx.insert(idx.end(), {0, in0, in1, in0, out0, out1, in0, out1, in1});
    }
    Geometry(nullptr, pts.data(), nullptr, static_cast<int>(pts.size()), idx.data(),
             static_cast<int>(idx.size()), color, alphas.data());
}

void Renderer::SpriteQuad(const Quad& q, const Sprite* sprite, Color tint, float u0, float v0, float u1,
                          float v1) {
    if (!sprite || !sprites_->Use(sprite)) {
        FillQuad(q, tint);
        return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(sprite->texture, nullptr, nullptr, &tw, &th);
    if (tw <= 0 || th <= 0) return;
    if (CopySprite(q, sprite, tint, u0, v0, u1, v1)) return;
    auto tu = [&](float u) { return (sprite->x + u * sprite->width) / tw; };
    auto tv = [&](float v) { return (sprite->y + v * sprite->height) / th; };
    const Vec2 uv[4] = {{tu(u0), tv(v0)}, {tu(u1), tv(v0)}, {tu(u1), tv(v1)}, {tu(u0), tv(v1)}};
    static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
    Geometry(sprite->texture, q.p.data(), uv, 4, kIdx, 6, tint);
}

bool Renderer::CopyRect(const Quad& q, SDL_Texture* texture, const SDL_Rect* src, Color tint,
                        const Sprite* sprite) {
    // A rectangle (turned or mirrored left-right) can be a copy instead of two triangles: the
    // software renderer then filters it smoothly and fills it several times faster.
    Vec2 e1 = q.p[1] - q.p[0], e2 = q.p[3] - q.p[0];
    Vec2 gap = q.p[2] - (q.p[0] + e1 + e2);
    float l1 = std::hypot(e1.x, e1.y), l2 = std::hypot(e2.x, e2.y);
    if (l1 < 1e-4f || l2 < 1e-4f || std::hypot(gap.x, gap.y) > 1e-2f ||
        std::fabs(e1.x * e2.x + e1.y * e2.y) > 1e-3f * l1 * l2)
        return false;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    if (e1.x * e2.y - e1.y * e2.x < 0) {  // mirrored: the same rectangle seen from its other corner
        e1 = e1 * -1.0f;
        flip = SDL_FLIP_HORIZONTAL;
    }
    double angle = std::atan2(e1.y, e1.x) * 180.0 / std::numbers::pi;
    if (std::fabs(angle) < 1e-3) angle = 0;
    Vec2 centre = transform_.ToPixel((q.p[0] + q.p[2]) * 0.5f);
    float w = l1 * transform_.scale, h = l2 * transform_.scale;
    SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
    if (angle == 0) {
        // Upright copies land on whole pixels, each edge rounded on its own: pieces that meet (the
        // nine parts of a sliced frame) share the pixel edge between them, so no seam opens at any
        // scale. A renderer that cuts position and size separately would leave one.
        dst = SnapToPixels(transform_.ToPixel(q.p[0]), transform_.ToPixel(q.p[2]));
        if (dst.w <= 0 || dst.h <= 0) return true;
    }
    if (!accelerated_ && angle == 0 && flip == SDL_FLIP_NONE) {
        // The software renderer scales a copy by resampling the part left inside the clip, so the
        // same sprite cut by two clips differs by a pixel where the cuts meet (as they do when only
        // changed regions are redrawn). Scaled first to its whole size, it is the same everywhere.
        const SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                          static_cast<int>(dst.h)};  // whole pixels already
        SDL_Rect whole{0, 0, 0, 0};
        if (src) {
            whole = *src;
        } else {
            SDL_QueryTexture(texture, nullptr, nullptr, &whole.w, &whole.h);
        }
        const bool scaled = at.w != whole.w || at.h != whole.h;
        SDL_Rect clip{};
        SDL_RenderGetClipRect(renderer_, &clip);
        const bool cut = !SDL_RectEmpty(&clip) && !(at.x >= clip.x && at.y >= clip.y &&
                                                     at.x + at.w <= clip.x + clip.w &&
                                                     at.y + at.h <= clip.y + clip.h);
        if (scaled && (sprite || cut)) {
            SDL_Texture* ready = sprite ? PrescaledSprite(sprite, texture, whole, at.w, at.h) : nullptr;
            SDL_Texture* once = nullptr;
            if (!ready && at.w <= 4096 && at.h <= 4096) ready = once = ScaleInto(texture, whole, at.w, at.h);
            if (ready) {
                SDL_SetTextureColorMod(ready, tint.r, tint.g, tint.b);
                SDL_SetTextureAlphaMod(ready, tint.a);
                const CopyOpaque copy(ready, sprite, tint);
                SDL_RenderCopy(renderer_, ready, nullptr, &at);
                if (once) SDL_DestroyTexture(once);
                ++drawCalls_;
                return true;
            }
        }
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
        const CopyOpaque copy(texture, sprite, tint);
        SDL_RenderCopy(renderer_, texture, src, &at);
        ++drawCalls_;
        return true;
    }
    if (!accelerated_ && sprite) {
        const SDL_Rect whole = src ? *src : SDL_Rect{0, 0, sprite->width, sprite->height};
        const int w0 = static_cast<int>(std::lround(w)), h0 = static_cast<int>(std::lround(h));
        SDL_Point size{};
        if (SDL_Texture* ready = TurnedSprite(sprite, texture, whole, w0, h0, angle, flip != SDL_FLIP_NONE, size)) {
            const Vec2 centreOfBox = centre;
            const SDL_Rect at{static_cast<int>(std::lround(centreOfBox.x - size.x * 0.5f)),
                              static_cast<int>(std::lround(centreOfBox.y - size.y * 0.5f)), size.x, size.y};
            SDL_SetTextureColorMod(ready, tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(ready, tint.a);
            SDL_RenderCopy(renderer_, ready, nullptr, &at);
            ++drawCalls_;
            return true;
        }
    }
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_RenderCopyExF(renderer_, texture, src, &dst, angle, nullptr, flip);
    ++drawCalls_;
    return true;
}

template <class Make>
SDL_Texture* Renderer::KeepCopy(std::string key, int64_t bytes, Make&& make) {
    if (auto it = prescaled_.find(key); it != prescaled_.end()) {
        it->second.lastUse = frameNumber_;
        return it->second.texture;
    }
    // Over budget: the copies unused for longest go first (never those of the frame being drawn).
    while (prescaledBytes_ + bytes > kPrescaledBudgetBytes) {
        auto oldest = prescaled_.end();
        for (auto it = prescaled_.begin(); it != prescaled_.end(); ++it)
            if (it->second.lastUse < frameNumber_ &&
                (oldest == prescaled_.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest == prescaled_.end()) return nullptr;
        SDL_DestroyTexture(oldest->second.texture);
        prescaledBytes_ -= oldest->second.bytes;
        prescaled_.erase(oldest);
    }
    SDL_Texture* target = make();
    if (!target) return nullptr;
    prescaled_.emplace(std::move(key), Prescaled{target, bytes, frameNumber_});
    prescaledBytes_ += bytes;
    return target;
}

SDL_Texture* Renderer::PrescaledSprite(const Sprite* sprite, SDL_Texture* texture, const SDL_Rect& src, int w,
                                       int h) {
    DropStaleCopies();
    if (w > 4096 || h > 4096) return nullptr;
    std::string key =
        fmt::format("{}|{},{},{},{}|{}x{}", SpriteKey(sprite), src.x, src.y, src.w, src.h, w, h);
    return KeepCopy(std::move(key), static_cast<int64_t>(w) * h * 4, [&] { return ScaleInto(texture, src, w, h); });
}

SDL_Texture* Renderer::TurnedSprite(const Sprite* sprite, SDL_Texture* texture, const SDL_Rect& src, int w, int h,
                                    double angle, bool mirrored, SDL_Point& size) {
    DropStaleCopies();
    if (w <= 0 || h <= 0 || w > 2048 || h > 2048) return nullptr;
    const double rad = angle * std::numbers::pi / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    size.x = static_cast<int>(std::ceil(std::fabs(w * c) + std::fabs(h * s) - 1e-6));
    size.y = static_cast<int>(std::ceil(std::fabs(w * s) + std::fabs(h * c) - 1e-6));
    const int bw = size.x, bh = size.y;
    std::string key = fmt::format("{}|{},{},{},{}|{}x{}|{:.2f}{}", SpriteKey(sprite), src.x, src.y, src.w, src.h, w,
                                  h, angle, mirrored ? "m" : "");
    return KeepCopy(std::move(key), static_cast<int64_t>(bw) * bh * 4, [&]() -> SDL_Texture* {
        // The upright copy at its drawn size, read back as plain pixels, then turned here with
        // smooth sampling.
        SDL_Texture* upright = ScaleInto(texture, src, w, h);
        if (!upright) return nullptr;
        SDL_Surface* flat = NewSurface(w, h);
        SDL_Surface* turned = NewSurface(bw, bh);
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, upright);
        const bool read = flat && turned &&
                          SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, flat->pixels, flat->pitch) == 0;
        SDL_SetRenderTarget(renderer_, previous);
        ApplyClip();
        SDL_DestroyTexture(upright);
        SDL_Texture* out = nullptr;
        if (read) {
            TurnInto(flat, turned, c, s, mirrored);
            out = SDL_CreateTextureFromSurface(renderer_, turned);
            if (out) SDL_SetTextureBlendMode(out, SDL_BLENDMODE_BLEND);
        }
        if (flat) SDL_FreeSurface(flat);
        if (turned) SDL_FreeSurface(turned);
        return out;
    });
}

SDL_Texture* Renderer::ScaleInto(SDL_Texture* texture, const SDL_Rect& src, int w, int h) {
    SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, target);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderCopy(renderer_, texture, &src, nullptr);
    SDL_SetTextureBlendMode(texture, mode);
    SDL_SetRenderTarget(renderer_, previous);
    ApplyClip();  // a change of target drops the clip
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
    return target;
}

const void* Renderer::SpriteKey(const Sprite* sprite) {
    // A sprite of the store stays itself while its pixels are released and decoded again (into
    // another texture); one made by hand is known by its texture.
    return sprite->store ? static_cast<const void*>(sprite) : static_cast<const void*>(sprite->texture);
}

void Renderer::DropStaleCopies() {
    if (sprites_->generation() == prescaledSpriteGeneration_) return;
    DropPrescaled();
    for (auto& [key, t] : scaledCopies_) SDL_DestroyTexture(t);
    scaledCopies_.clear();
    prescaledSpriteGeneration_ = sprites_->generation();
}

int64_t Renderer::PrescaledFrameBytes() const {
    int64_t bytes = 0;
    for (const auto& [key, p] : prescaled_)
        if (p.lastUse == frameNumber_) bytes += p.bytes;
    return bytes;
}

void Renderer::DropPrescaled() {
    for (auto& [key, p] : prescaled_) SDL_DestroyTexture(p.texture);
    prescaled_.clear();
    prescaledBytes_ = 0;
}

bool Renderer::CopySprite(const Quad& q, const Sprite* sprite, Color tint, float u0, float v0, float u1,
                          float v1) {
    // Copies take whole source pixels; a fractional cut (a fill in motion) goes through triangles.
    float sx0 = sprite->x + u0 * sprite->width, sx1 = sprite->x + u1 * sprite->width;
    float sy0 = sprite->y + v0 * sprite->height, sy1 = sprite->y + v1 * sprite->height;
    auto whole = [](float v) { return std::fabs(v - std::round(v)) < 0.01f; };
    if (!whole(sx0) || !whole(sx1) || !whole(sy0) || !whole(sy1) || sx1 <= sx0 || sy1 <= sy0) return false;
    SDL_Rect src{static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sy0)),
                 static_cast<int>(std::lround(sx1 - sx0)), static_cast<int>(std::lround(sy1 - sy0))};
    return CopyRect(q, sprite->texture, &src, tint, sprite);
}

void Renderer::DrawSprite(const Quad& quad, const Sprite* sprite, Color tint, float u0, float v0, float u1,
                          float v1) {
    if (recording_) {
        DrawOp op;
        op.kind = DrawOp::Kind::Sprite;
        op.image.corners = quad;
        op.image.sprite = sprite;
        op.image.color = tint;
        op.u0 = u0;
        op.v0 = v0;
        op.u1 = u1;
        op.v1 = v1;
        if (tint.a) Record(std::move(op), transform_.ToPixel(quad.Bounds()));
        return;
    }
    SpriteQuad(quad, sprite, tint, u0, v0, u1, v1);
}

namespace {
// The part of the frame that keeps the sprite's aspect, centred.
Quad FitAspect(const Quad& q, const Sprite* sprite) {
    if (!sprite || sprite->width <= 0 || sprite->height <= 0) return q;
    float w = q.Width(), h = q.Height();
    if (w <= 0 || h <= 0) return q;
    float spriteAspect = static_cast<float>(sprite->width) / sprite->height;
    if (w / h > spriteAspect) {
        float f = h * spriteAspect / w;
        return q.Sub((1 - f) / 2, 0, (1 + f) / 2, 1);
    }
    float f = w / spriteAspect / h;
    return q.Sub(0, (1 - f) / 2, 1, (1 + f) / 2);
}
}  // namespace

void Renderer::DrawImage(const ImageDraw& image) {
    if (image.color.a == 0) return;
    if (recording_) {
        DrawOp op;
        op.kind = DrawOp::Kind::Image;
        op.image = image;
        Record(std::move(op), transform_.ToPixel(image.corners.Bounds()));
        return;
    }
    DrawImageNow(image);
}

void Renderer::DrawImageNow(const ImageDraw& image) {
    if (image.sprite) sprites_->Use(image.sprite);
    switch (image.type) {
        case ImageType::Sliced:
            if (image.sprite && image.sprite->texture && image.border.Any()) {
                Sliced(image);
                return;
            }
            SpriteQuad(image.corners, image.sprite, image.color, 0, 0, 1, 1);
            return;
        case ImageType::Filled:
            Filled(image, image.preserveAspect ? FitAspect(image.corners, image.sprite) : image.corners);
            return;
        case ImageType::Simple:
            SpriteQuad(image.preserveAspect ? FitAspect(image.corners, image.sprite) : image.corners,
                       image.sprite, image.color, 0, 0, 1, 1);
            return;
    }
}

void Renderer::Sliced(const ImageDraw& im) {
    const Sprite* s = im.sprite;
    const Quad& q = im.corners;
    float w = q.Width(), h = q.Height();
    if (w <= 0 || h <= 0) return;
    // Border sizes in canvas units; when the frame is smaller than both borders they shrink together.
    float l = im.border.left * im.borderScale, r = im.border.right * im.borderScale;
    float t = im.border.top * im.borderScale, b = im.border.bottom * im.borderScale;
    if (l + r > w) {
        float k = w / (l + r);
        l *= k;
        r *= k;
    }
    if (t + b > h) {
        float k = h / (t + b);
        t *= k;
        b *= k;
    }
    const float xs[4] = {0, l / w, 1 - r / w, 1};
    const float ys[4] = {0, t / h, 1 - b / h, 1};
    // Each piece's part of the sprite: {start, end} of the three columns and of the three rows.
    struct Span {
        float from, to;
    };
    // Borders that leave the sprite no centre (a pill's two halves meet) stretch the one pixel row or
    // column where they meet; a part of no height would sample nothing of the sprite.
    auto spans = [](float first, float last, int size, Span out[3]) {
        const float n = static_cast<float>(size);
        out[0] = {0, first / n};
        out[2] = {1 - last / n, 1};
        out[1] = {first / n, 1 - last / n};
        if (first + last >= n && size > 0) {
            const float meet = (first + n - last) / 2;
            const float at = std::clamp(std::ceil(meet) - 1, 0.0f, n - 1);
            out[1] = {at / n, (at + 1) / n};
        }
    };
    Span us[3], vs[3];
    spans(im.border.left, im.border.right, s->width, us);
    spans(im.border.top, im.border.bottom, s->height, vs);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            SpriteQuad(q.Sub(xs[col], ys[row], xs[col + 1], ys[row + 1]), s, im.color, us[col].from,
                       vs[row].from, us[col].to, vs[row].to);
        }
    }
}

void Renderer::Filled(const ImageDraw& im, const Quad& q) {
    float amount = std::clamp(im.fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    if (im.fillMethod != FillMethod::Radial360) {
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        if (im.fillMethod == FillMethod::Horizontal) {
            u0 = im.fillOrigin == FillOrigin::Right ? 1 - amount : 0;
            u1 = u0 + amount;
        } else {
            v0 = im.fillOrigin == FillOrigin::Top ? 0 : 1 - amount;
            v1 = v0 + amount;
        }
        Quad part = q.Sub(u0, v0, u1, v1);
        if (im.sprite && im.sprite->texture && amount < 1 && part.IsAxisAligned()) {
            // Upright: the whole sprite cut by a clip stays smoothly filtered while the amount moves.
            PushClip(part.Bounds());
            SpriteQuad(q, im.sprite, im.color, 0, 0, 1, 1);
            PopClip();
            return;
        }
        SpriteQuad(part, im.sprite, im.color, u0, v0, u1, v1);
        return;
    }
    if (amount >= 1) {
        SpriteQuad(q, im.sprite, im.color, 0, 0, 1, 1);
        return;
    }
    // Radial: a fan from the centre through the frame's edge points between the start and end angles.
    // Angles are measured on screen (y down), so a positive sweep turns clockwise.
    float start = 0;
    switch (im.fillOrigin) {
        case FillOrigin::Top:
            start = 0;
            break;
        case FillOrigin::Right:
            start = 90;
            break;
        case FillOrigin::Bottom:
            start = 180;
            break;
        case FillOrigin::Left:
            start = 270;
            break;
    }
    const float sweep = 360.0f * amount * (im.fillClockwise ? 1.0f : -1.0f);
    auto edgePoint = [](float deg) {
        double a = deg * std::numbers::pi / 180.0;
        double dx = std::sin(a), dy = -std::cos(a);
        double m = std::max(std::fabs(dx), std::fabs(dy));
        return Vec2{static_cast<float>(0.5 + dx / m * 0.5), static_cast<float>(0.5 + dy / m * 0.5)};
    };
    std::vector<float> angles{start};
    // The corners sit at 45 + 90k degrees; each one inside the sweep is a vertex of the outline.
    for (int k = -8; k <= 8; ++k) {
        float c = 45.0f + 90.0f * k;
        bool inside = sweep > 0 ? (c > start && c < start + sweep) : (c < start && c > start + sweep);
        if (inside) angles.push_back(c);
    }
    std::sort(angles.begin() + 1, angles.end(), [&](float a, float b) { return sweep > 0 ? a < b : a > b; });
    angles.push_back(start + sweep);

    int tw = 1, th = 1;
    const Sprite* s = im.sprite;
    bool textured = s && s->texture;
    SDL_Texture* tex = textured ? s->texture : nullptr;
    Sprite scaled;
    if (textured && !accelerated_) {
        // Software triangles sample the nearest texel; a copy of the sprite at its drawn size keeps
        // a magnified sprite's outline smooth.
        if (SDL_Texture* t = ScaledCopy(s, q)) {
            scaled.name = s->name;
            scaled.texture = t;
            SDL_QueryTexture(t, nullptr, nullptr, &scaled.width, &scaled.height);
            s = &scaled;
            tex = t;
        }
    }
    if (textured) SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    std::vector<Vec2> pts, uvs;
    auto add = [&](Vec2 f) {
        pts.push_back(q.At(f.x, f.y));
        if (textured) uvs.push_back({(s->x + f.x * s->width) / tw, (s->y + f.y * s->height) / th});
    };
    add({0.5f, 0.5f});
    for (float a : angles) add(edgePoint(a));
    std::vector<int> idx;
    for (int i = 1; i + 1 < static_cast<int>(pts.size()); ++i) {
        idx.push_back(0);
        idx.push_back(i);
        idx.push_back(i + 1);
    }
    Geometry(tex, pts.data(), textured ? uvs.data() : nullptr, static_cast<int>(pts.size()), idx.data(),
             static_cast<int>(idx.size()), im.color);

    // Triangles have hard edges; a one-pixel ramp of fading alpha outside the two straight sides of
    // the sweep keeps them from looking stair-stepped.
    const float onePixel = 1.0f / std::max(transform_.scale, 1e-3f);
    const float sign = sweep > 0 ? 1.0f : -1.0f;
    auto ramp = [&](float insideAngle, size_t edgeIndex) {
        const Vec2 c = pts[0], p = pts[edgeIndex];
        Vec2 d = p - c;
        float len = std::hypot(d.x, d.y);
        if (len < 1e-4f) return;
        Vec2 n{-d.y / len, d.x / len};
        // Outward is away from a point just inside the sweep next to this side.
        Vec2 f = edgePoint(insideAngle);
        Vec2 inside = q.At(0.5f + (f.x - 0.5f) * 0.5f, 0.5f + (f.y - 0.5f) * 0.5f);
        Vec2 mid = (c + p) * 0.5f;
        if ((inside.x - mid.x) * n.x + (inside.y - mid.y) * n.y > 0) n = n * -1.0f;
        const Vec2 rp[4] = {c, p, p + n * onePixel, c + n * onePixel};
        const Vec2 ruv[4] = {textured ? uvs[0] : Vec2{}, textured ? uvs[edgeIndex] : Vec2{},
                             textured ? uvs[edgeIndex] : Vec2{}, textured ? uvs[0] : Vec2{}};
        static constexpr uint8_t kAlpha[4] = {255, 255, 0, 0};
        static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
        Geometry(tex, rp, textured ? ruv : nullptr, 4, kIdx, 6, im.color, kAlpha);
    };
    ramp(start + sign * 2.0f, 1);
    ramp(start + sweep - sign * 2.0f, pts.size() - 1);
}

SDL_Texture* Renderer::ScaledCopy(const Sprite* sprite, const Quad& q) {
    int w = static_cast<int>(std::lround(q.Width() * transform_.scale));
    int h = static_cast<int>(std::lround(q.Height() * transform_.scale));
    if (w <= 0 || h <= 0 || w > 2048 || h > 2048) return nullptr;
    if (w <= sprite->width && h <= sprite->height) return nullptr;  // not magnified: nothing to gain
    DropStaleCopies();
    std::string key = fmt::format("{}|{}|{}x{}", sprite->name, SpriteKey(sprite), w, h);
    if (auto it = scaledCopies_.find(key); it != scaledCopies_.end()) return it->second;
    SDL_Texture* target =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_Rect src{sprite->x, sprite->y, sprite->width, sprite->height};
    SDL_SetTextureBlendMode(sprite->texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(sprite->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(sprite->texture, 255);
    SDL_RenderCopy(renderer_, sprite->texture, &src, nullptr);
    SDL_SetTextureBlendMode(sprite->texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, previous);
    ApplyClip();
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
    if (scaledCopies_.size() >= 32) {  // a handful of radial fills on screen at a time
        for (auto& [k, t] : scaledCopies_) SDL_DestroyTexture(t);
        scaledCopies_.clear();
    }
    scaledCopies_.emplace(std::move(key), target);
    return target;
}

void Renderer::DrawText(const Quad& box, float width, float height, const std::string& text,
                        const TextStyle& style) {
    if (!recording_) {
        DrawTextNow(box, width, height, text, style);
        return;
    }
    const RenderedText* rt = nullptr;
    Quad placed;
    if (!PlaceText(box, width, height, text, style, rt, placed)) return;
    DrawOp op;
    op.kind = DrawOp::Kind::Text;
    op.image.corners = box;
    op.width = width;
    op.height = height;
    op.text = text;
    op.style = style;
    Record(std::move(op), transform_.ToPixel(placed.Bounds()));
}

bool Renderer::PlaceText(const Quad& box, float width, float height, const std::string& text,
                         const TextStyle& style, const RenderedText*& raster, Quad& placed) {
    if (text.empty() || style.opacity <= 0) return false;
    // The box's own axes in canvas units per local unit. A box of zero width or height still has a
    // direction to lay text along (overflowing labels): borrow it from the other edge, else upright.
    const float qw = box.Width(), qh = box.Height();
    Vec2 ex{1, 0}, ey{0, 1};
    const bool hasX = width > 1e-4f && qw > 1e-4f, hasY = height > 1e-4f && qh > 1e-4f;
    if (hasX) ex = (box.p[1] - box.p[0]) * (1.0f / width);
    if (hasY) ey = (box.p[3] - box.p[0]) * (1.0f / height);
    if (hasX && !hasY) ey = Vec2{-ex.y, ex.x};
    if (hasY && !hasX) ex = Vec2{ey.y, -ey.x};
    const float elementScale = std::sqrt(ex.x * ex.x + ex.y * ex.y);
    // Rasterise at the element's scale only when it is clearly enlarged; a shrinking tween reuses the
    // texture made at scale 1 instead of rasterising every frame.
    float rasterScale = elementScale > 1.25f ? std::min(4.0f, std::round(elementScale * 4) / 4) : 1.0f;
    float pixelScale = transform_.scale * rasterScale;
    const RenderedText& rt = texts_->Get(text, style, width, height, pixelScale);
    if (!rt.texture) return false;
    // Texture pixels -> local units -> canvas.
    auto frame = [&](float px, float py) {
        return box.p[0] + ex * (px / pixelScale) + ey * (py / pixelScale);
    };
    float x0 = rt.originX, y0 = rt.originY, x1 = x0 + rt.pixelWidth, y1 = y0 + rt.pixelHeight;
    placed = Quad{{frame(x0, y0), frame(x1, y0), frame(x1, y1), frame(x0, y1)}};
    raster = &rt;
    return true;
}

void Renderer::DrawTextNow(const Quad& box, float width, float height, const std::string& text,
                           const TextStyle& style) {
    const RenderedText* raster = nullptr;
    Quad q;
    if (!PlaceText(box, width, height, text, style, raster, q)) return;
    const RenderedText& rt = *raster;
    const auto alpha = static_cast<uint8_t>(std::lround(std::clamp(style.opacity, 0.0f, 1.0f) * 255));
    if (q.IsAxisAligned() && std::fabs(q.Width() * transform_.scale - rt.pixelWidth) < 0.5f) {
        // Unscaled and unrotated: snap to whole pixels so glyphs stay crisp.
        Vec2 p = transform_.ToPixel(q.p[0]);
        SDL_Rect dst{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)), rt.pixelWidth,
                     rt.pixelHeight};
        SDL_SetTextureAlphaMod(rt.texture, alpha);
        SDL_SetTextureColorMod(rt.texture, 255, 255, 255);
        SDL_RenderCopy(renderer_, rt.texture, nullptr, &dst);
        ++drawCalls_;
        return;
    }
    if (CopyRect(q, rt.texture, nullptr, colors::kWhite.WithAlpha(alpha))) return;
    static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
    static constexpr Vec2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Geometry(rt.texture, q.p.data(), kUv, 4, kIdx, 6, colors::kWhite.WithAlpha(alpha));
}

Vec2 Renderer::MeasureText(const std::string& text, const TextStyle& style, float width) {
    return texts_->Measure(text, style, width);
}

void Renderer::PushClip(const Rect& canvasRect) {
    Rect px = transform_.ToPixel(canvasRect);
    clips_.push_back(clips_.empty() ? px : clips_.back().Intersect(px));
    ApplyClip();
}

void Renderer::PopClip() {
    if (clips_.empty()) {
        spdlog::error("renderer: PopClip without PushClip");
        return;
    }
    clips_.pop_back();
    ApplyClip();
}

void Renderer::ApplyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& c = clips_.back();
    int l = static_cast<int>(std::lround(c.x)), t = static_cast<int>(std::lround(c.y));
    int r = static_cast<int>(std::lround(c.Right())), b = static_cast<int>(std::lround(c.Bottom()));
    // SDL treats an empty clip rectangle as "no clipping", so an empty clip becomes one outside the output.
    SDL_Rect rect = r > l && b > t ? SDL_Rect{l, t, r - l, b - t} : SDL_Rect{-10, -10, 1, 1};
    SDL_RenderSetClipRect(renderer_, &rect);
}

SDL_Surface* Renderer::ReadPixels() {
    int w = 0, h = 0;
    OutputSize(w, h);
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        spdlog::error("renderer: cannot read pixels: {}", SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file) {
    SDL_Surface* s = ReadPixels();
    if (!s) return false;
    // The frame is opaque on screen whatever its alpha channel says.
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) row[x] |= 0xFF000000u;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    if (!ok) spdlog::error("renderer: cannot write screenshot {}: {}", file.string(), IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine::render
