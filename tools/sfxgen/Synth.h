#pragma once
// A small synthesiser for the game's sound effects and music loops, driven by JSON recipes
// (assets/audio/*.json). Mono, 44.1 kHz, float internally; see Render* below.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sfx {

constexpr int kRate = 44100;
using Json = nlohmann::ordered_json;
using Buffer = std::vector<float>;

// "A4", "F#5", "Bb3" or a number of hertz.
double NoteHz(const Json& v);

// One-shot effect: {"length": s, "voices": [...]}. Each voice: inst (sine, triangle, square,
// saw, pluck, bell, noise), t, d, f / f2 (sweep), a (attack), decay (exponential time
// constant) or r (release), gain, lp / hp (noise filters), repeat {count, interval, growth}.
Buffer RenderEffect(const Json& recipe, const std::string& where);

// Music loop: bpm, bars, key, tracks of jianpu notes ("5 - 6 1' | 2 - 3 5"), pad chords and
// percussion patterns. Notes that ring past the end wrap to the start, and the reverb runs
// over two passes, so the loop has no seam.
Buffer RenderMusic(const Json& recipe, const std::string& where);

// Scales to the given peak and applies short fades (fadeMs at each end; 0 leaves ends alone).
void Finish(Buffer& b, double peak, double fadeInMs, double fadeOutMs);

// 16-bit PCM mono WAV, written atomically.
void WriteWav(const std::string& path, const Buffer& b);

}  // namespace sfx
