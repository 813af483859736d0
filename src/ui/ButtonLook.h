#pragma once

namespace engine {
class Image;
class Text;
}  // namespace engine

// The looks a button takes by what a press gets: green for the window's main action, orange with
// the play sign for what a video gets. The caption's outline follows the face, so white letters
// read alike on both.
struct ButtonLook {
    enum class Kind { Main, Video };
    static void Apply(engine::Image* face, engine::Text* caption, Kind kind);
};
