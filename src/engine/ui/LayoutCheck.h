#pragma once
// Looks over what the canvases show right now for two layout faults a player sees at once: a text
// that does not fit its box (lines cut off or running past its edges) and a button that is partly
// outside the screen (a part of it cannot be seen or tapped).
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class GameObject;
namespace render {
class Renderer;
}

struct LayoutProblem {
    enum class Kind { TextDoesNotFit, ButtonPartlyOffScreen };
    Kind kind = Kind::TextDoesNotFit;
    std::string path;    // "Canvas/PopLayer/Panel(Clone)/Window/Title"
    std::string detail;  // what does not fit, in canvas units
    bool operator==(const LayoutProblem&) const = default;
};

// A text for a report, in quotes, cut after `maxBytes` at a whole character ("…" marks the cut).
std::string QuoteForReport(const std::string& text, size_t maxBytes);

// One line for a report: "text does not fit: PATH: DETAIL".
std::string Describe(const LayoutProblem& problem);

// Checks every visible object of the canvases, and the texts of the world layer (its buttons are
// not checked: its scenes are larger than the screen on purpose). Visible means active, and not faded out by a canvas group. A
// text counts as fitting when the renderer would draw all its lines inside its box; a button, when
// the part of it its masks let through lies on the screen. A button that covers the whole screen (a
// backdrop that catches taps) is never partly off it. Texts are laid out by `renderer`'s fonts at
// its current scale, so call it after the frame's layout has run.
std::vector<LayoutProblem> CheckLayout(render::Renderer& renderer);

}  // namespace engine
