#pragma once

#include <SDL.h>

#include "engine/render/Color.h"

namespace engine::render {

// New ARGB8888 surface filled with transparent black; null on failure.
SDL_Surface* NewSurface(int width, int height);
// The surface in ARGB8888 (itself if already so, else a converted copy the caller frees).
SDL_Surface* AsArgb(SDL_Surface* s);
// Draws src over dst at (x, y), straight alpha, with src alpha multiplied by alphaMul (0..255).
// Pixels outside dst are skipped.
void BlendOver(SDL_Surface* dst, SDL_Surface* src, int x, int y, uint8_t alphaMul = 255);
// Area-averaged resize (premultiplied, so edges keep their colour); for emoji strikes and sprites.
SDL_Surface* Resample(SDL_Surface* src, int width, int height);
// Fills dst (ARGB8888) with src (ARGB8888) turned about both centres by the angle whose cosine and
// sine are given (clockwise on screen), mirrored left-right first when asked; smooth, and what lies
// outside src is transparent.
void TurnInto(const SDL_Surface* src, SDL_Surface* dst, double cosine, double sine, bool mirrored);

}  // namespace engine::render

namespace engine::render {
// Gives fully transparent pixels next to visible ones the colour of their visible neighbours, so a
// filtered (scaled or turned) sprite does not grow a dark fringe from the black of its empty pixels.
// Works on ARGB8888 surfaces in place.
void BleedEdges(SDL_Surface* surface, int passes = 2);
}  // namespace engine::render
