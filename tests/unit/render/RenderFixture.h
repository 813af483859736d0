#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "TestPaths.h"
#include "engine/render/Renderer.h"

// A headless renderer on a small offscreen surface, plus a few sprites written as real PNG files.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Colour of one output pixel of the current frame (alpha forced opaque).
    engine::render::Color PixelAt(int x, int y);
    // Writes a PNG sprite: a solid square with a differently coloured left half, and a 1-px dark frame
    // around a lighter centre so slicing and mirroring show in pixels.
    static void WriteTestSprites(const std::filesystem::path& folder);

    std::unique_ptr<engine::render::Renderer> renderer;
    std::unique_ptr<testpaths::TempDir> temp;
    std::filesystem::path spriteDir;
    SDL_Surface* frame = nullptr;
};
