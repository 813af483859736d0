#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/render/Color.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontSet.h"
#include "engine/render/Geometry.h"
#include "engine/render/ImageDraw.h"
#include "engine/render/SpriteStore.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextLayout.h"

namespace engine::render {

struct RendererOptions {
    int width = 750, height = 1334;  // window or offscreen size in pixels
    bool headless = false;           // offscreen software surface, no window and no video driver
    std::string title = "game";
    bool resizable = true;
    bool vsync = true;
    // Software even in a window, with no try of the accelerated renderer (that try builds a GL
    // context, which on a machine without a GPU is a CPU rasteriser and is thrown away).
    bool forceSoftware = false;
};

// The 2-D drawing device. Windowed: a resizable SDL window with an accelerated SDL_Renderer when
// available, software otherwise. Headless: a software renderer on an offscreen surface. Both run
// the same draw code. All draw calls take canvas units mapped by the CanvasTransform.
class Renderer {
public:
    // Null (with an error logged) when SDL cannot provide what is asked.
    static std::unique_ptr<Renderer> Create(const RendererOptions& options);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Headless() const { return window_ == nullptr; }
    bool Accelerated() const { return accelerated_; }
    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Raw() const { return renderer_; }
    // Output size in pixels (follows window resizes; the offscreen size when headless).
    void OutputSize(int& width, int& height) const;

    void SetCanvasTransform(const CanvasTransform& t) { transform_ = t; }
    const CanvasTransform& Transform() const { return transform_; }

    // Starts a frame by clearing the whole output; resets clipping.
    void BeginFrame(Color clear = colors::kBlack);
    // Ends drawing: a clip left pushed is an error in the caller, logged and dropped here.
    void EndFrame();

    // Retained frames: the drawing calls between BeginFrame and EndFrame are kept, and EndFrame
    // compares them with the previous frame's and redraws only the regions that differ, over the
    // pixels of the frame before (an accelerated window then draws into a texture of its own, since
    // a presented buffer is not kept; a software one keeps them in the window's own pixels and
    // presents only the regions redrawn). Off (the default), every call draws at once.
    void SetRetained(bool on);
    bool Retained() const { return retained_; }
    // The next retained frame redraws everything (the window was exposed, a screenshot is due).
    void Invalidate() { fullNext_ = true; }
    // Output pixels the last retained EndFrame redrew: all of them on a full redraw, 0 when
    // nothing changed.
    int64_t LastRedrawnPixels() const { return lastRedrawn_; }
    // Shows the frame in the window (nothing to do headless). Screenshots must come before this.
    void Present();

    // Drawing, in canvas units.
    void FillRect(const Rect& rect, Color color);
    void FillQuad(const Quad& quad, Color color);
    void FillRoundedRect(const Rect& rect, float radius, Color color);
    // A sprite (or part of it, u/v in 0..1 of the sprite) into four corners.
    void DrawSprite(const Quad& quad, const Sprite* sprite, Color tint = colors::kWhite, float u0 = 0,
                    float v0 = 0, float u1 = 1, float v1 = 1);
    void DrawImage(const ImageDraw& image);

    // Text inside a box of width x height in the element's own units (what the layout wraps and
    // aligns in); the box's corners in canvas units carry position, scale, rotation and mirroring.
    void DrawText(const Quad& box, float width, float height, const std::string& text,
                  const TextStyle& style);
    // The same for an unrotated, unscaled box.
    void DrawText(const Rect& box, const std::string& text, const TextStyle& style) {
        DrawText(Quad::FromRect(box), box.w, box.h, text, style);
    }
    // Preferred size in canvas units (width <= 0: unbounded, else wrapped to width).
    Vec2 MeasureText(const std::string& text, const TextStyle& style, float width = 0);

    // Clipping to axis-aligned canvas rectangles; each push intersects with the current clip.
    void PushClip(const Rect& canvasRect);
    void PopClip();
    int ClipDepth() const { return static_cast<int>(clips_.size()); }

    // Reads back the current frame to a PNG file. False (error logged) on failure.
    bool SaveScreenshot(const std::filesystem::path& file);
    // Reads back the current frame (ARGB8888, caller frees with SDL_FreeSurface).
    SDL_Surface* ReadPixels();

    SpriteStore& Sprites() { return *sprites_; }
    FontSet& Fonts() { return *fonts_; }
    TextCache& Texts() { return *texts_; }

    uint64_t DrawCalls() const { return drawCalls_; }  // geometry submissions since creation
    // Bytes of scaled sprite copies kept (see kPrescaledBudgetBytes), and of those the current
    // frame drew with.
    int64_t PrescaledBytes() const { return prescaledBytes_; }
    int64_t PrescaledFrameBytes() const;

private:
    Renderer() = default;
    void Record(DrawOp op, const Rect& pixelBounds);
    void DrawOpNow(const DrawOp& op);
    void FillRoundedRectNow(const Rect& rect, float radius, Color color);
    void DrawImageNow(const ImageDraw& image);
    void DrawTextNow(const Quad& box, float width, float height, const std::string& text,
                     const TextStyle& style);
    // Where a text lands (canvas units) and its raster; false when there is nothing to draw.
    bool PlaceText(const Quad& box, float width, float height, const std::string& text,
                   const TextStyle& style, const RenderedText*& raster, Quad& placed);
    void RedrawRetained();
    // Adds a redrawn region to what the next Present hands the window.
    void NotePresented(const PixelRect& region);
    void ReplayInto(const PixelRect& region);
    // A sprite scaled to w x h pixels once and kept, so software copies blit it pixel for pixel.
    SDL_Texture* PrescaledSprite(const Sprite* sprite, SDL_Texture* texture, const SDL_Rect& src, int w,
                                 int h);
    // A sprite scaled to w x h pixels, turned by `angle` degrees (clockwise) and mirrored as asked,
    // made once and kept: a turning figure repeats its angles, and the software renderer would
    // otherwise turn the whole sprite again for every copy and every region it is redrawn in.
    // Null when it cannot be made; `size` gets the turned copy's size.
    SDL_Texture* TurnedSprite(const Sprite* sprite, SDL_Texture* texture, const SDL_Rect& src, int w, int h,
                              double angle, bool mirrored, SDL_Point& size);
    // The kept copy under `key`, made by `make` (bytes: its size) when missing; the copies unused
    // for longest make room.
    template <class Make>
    SDL_Texture* KeepCopy(std::string key, int64_t bytes, Make&& make);
    void DropPrescaled();
    // Drops the scaled copies when the sprite store replaced a sprite since they were made.
    void DropStaleCopies();
    // What scaled copies of a sprite are known by.
    static const void* SpriteKey(const Sprite* sprite);
    // A new texture holding src of texture scaled to w x h pixels (null when it cannot be made).
    SDL_Texture* ScaleInto(SDL_Texture* texture, const SDL_Rect& src, int w, int h);
    // Submits triangles: points in canvas units, uv in 0..1 of the texture.
    void Geometry(SDL_Texture* texture, const Vec2* canvasPoints, const Vec2* uv, int count,
                  const int* indices, int indexCount, Color color, const uint8_t* alphas = nullptr);
    void SpriteQuad(const Quad& quad, const Sprite* sprite, Color tint, float u0, float v0, float u1,
                    float v1);
    // `sprite`: the texture holds that sprite's pixels (a scaled copy of it may then be kept).
    bool CopyRect(const Quad& quad, SDL_Texture* texture, const SDL_Rect* src, Color tint,
                  const Sprite* sprite = nullptr);
    bool CopySprite(const Quad& quad, const Sprite* sprite, Color tint, float u0, float v0, float u1,
                    float v1);
    SDL_Texture* ScaledCopy(const Sprite* sprite, const Quad& quad);
    void Sliced(const ImageDraw& image);
    void Filled(const ImageDraw& image, const Quad& quad);
    void ApplyClip();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* offscreen_ = nullptr;
    bool accelerated_ = false;
    CanvasTransform transform_;
    std::vector<Rect> clips_;  // pixels
    std::unique_ptr<SpriteStore> sprites_;
    std::unique_ptr<FontSet> fonts_;
    std::unique_ptr<TextCache> texts_;
    uint64_t drawCalls_ = 0;
    std::vector<SDL_Vertex> verts_;
    std::unordered_map<std::string, SDL_Texture*> scaledCopies_;  // magnified sprites for software fans
    struct Prescaled {
        SDL_Texture* texture = nullptr;
        int64_t bytes = 0;
        uint64_t lastUse = 0;
    };
    // Scaled copies kept. The software renderer copies every sprite drawn at another size than its
    // own from one of these; a frame of the busiest screen draws with 11.6 MB of them (the task
    // list, bench_screens), so 16 MB keeps a screen's copies with room for a pop-up over it.
    static constexpr int64_t kPrescaledBudgetBytes = 16ll * 1024 * 1024;
    std::unordered_map<std::string, Prescaled> prescaled_;
    int64_t prescaledBytes_ = 0;
    uint64_t prescaledSpriteGeneration_ = 0;

    bool retained_ = false, recording_ = false, fullNext_ = true;
    Color clear_ = colors::kBlack;
    std::vector<DrawOp> ops_, lastOps_;
    int lastW_ = -1, lastH_ = -1;
    CanvasTransform lastTransform_;
    uint64_t lastSpriteGeneration_ = 0;
    uint64_t frameNumber_ = 0;
    int64_t lastRedrawn_ = 0;
    SDL_Texture* frame_ = nullptr;  // an accelerated window's retained pixels
    // Software in a window: drawing goes to the window's own pixels, which keep the last frame, and
    // Present hands over only the regions redrawn since the one before.
    bool windowSurface_ = false;
    std::vector<SDL_Rect> presentRects_;
    bool presentAll_ = true;
    int frameW_ = 0, frameH_ = 0;
    bool videoInit_ = false, ttfInit_ = false;
};

}  // namespace engine::render
