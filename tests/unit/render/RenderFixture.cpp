/*
 * Gives each render test a 200x200 headless renderer and three sprites that it draws in code,
 * saves as PNG files in a temporary folder and registers from there. Pixel reads share one cached
 * surface: the first read takes it from the renderer, and later reads reuse it until it is freed
 * and nulled. A test that draws another frame after reading must therefore drop that surface
 * first, or it sees the old pixels.
 */
#include "RenderFixture.h"

#include <SDL_image.h>

using namespace engine::render;

namespace {
void Fill(SDL_Surface* s, int x, int y, int w, int h, uint32_t argb) {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(s, &r, argb);
}
}  // namespace

void RenderFixture::WriteTestSprites(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "sub");
    // "halves": 40x20, left half red, right half blue.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    Fill(s, 0, 0, 20, 20, 0xFFFF0000);
    Fill(s, 20, 0, 20, 20, 0xFF0000FF);
    IMG_SavePNG(s, (folder / "halves.png").c_str());
    SDL_FreeSurface(s);
    // "panel": 30x30, 10-px dark green border, white centre, rounded-ish transparent corners.
    s = SDL_CreateRGBSurfaceWithFormat(0, 30, 30, 32, SDL_PIXELFORMAT_ARGB8888);
    Fill(s, 0, 0, 30, 30, 0xFF1E6B3A);
    Fill(s, 10, 10, 10, 10, 0xFFFFF8E8);
    // SDL_FillRect overwrites without blending, so a zero colour cuts a transparent hole into the
    // green.
    Fill(s, 0, 0, 3, 3, 0x00000000);
    Fill(s, 27, 0, 3, 3, 0x00000000);
    Fill(s, 0, 27, 3, 3, 0x00000000);
    Fill(s, 27, 27, 3, 3, 0x00000000);
    IMG_SavePNG(s, (folder / "sub" / "panel.png").c_str());
    SDL_FreeSurface(s);
    // "arrow": 32x32, a right-pointing yellow triangle on transparent.
    s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0);
    for (int y = 0; y < 32; ++y) {
        // Rows widen by two pixels down to the middle and then narrow again: y = 5 gives 11
        // pixels, y = 15 and y = 16 both give 31.
        int half = y < 16 ? y : 31 - y;
        Fill(s, 0, y, half * 2 + 1, 1, 0xFFFFC000);
    }
    IMG_SavePNG(s, (folder / "arrow.png").c_str());
    SDL_FreeSurface(s);
}

void RenderFixture::SetUp() {
    RendererOptions o;
    o.headless = true;
    o.width = 200;
    o.height = 200;
    renderer = Renderer::Create(o);
    ASSERT_NE(renderer, nullptr);
    temp = std::make_unique<testpaths::TempDir>();
    spriteDir = temp->Path() / "sprites";
    WriteTestSprites(spriteDir);
    renderer->Sprites().RegisterFolder(spriteDir);
}

void RenderFixture::TearDown() {
    if (frame) SDL_FreeSurface(frame);
    frame = nullptr;
    renderer.reset();
    temp.reset();
}

Color RenderFixture::PixelAt(int x, int y) {
    if (!frame) frame = renderer->ReadPixels();
    // The pitch counts bytes, so the row offset is added before the cast to 32-bit pixels. There
    // is no range check: x and y must lie inside the frame.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(frame->pixels) + y * frame->pitch);
    uint32_t p = row[x];
    return Color{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p), 255};
}
