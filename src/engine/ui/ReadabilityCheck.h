#pragma once
// Looks over the texts the canvases show for two faults that make them hard to read: type smaller
// than the smallest size a phone screen shows comfortably, and a colour too close to what lies under
// it. The second is measured on a drawn frame, so pictures, gradients and frames under a text count.
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

namespace render {
class Renderer;
}

struct ReadabilityProblem {
    enum class Kind { TextTooSmall, TextLowContrast };
    Kind kind = Kind::TextTooSmall;
    std::string path;    // "Canvas/PopLayer/Panel(Clone)/Window/Hint"
    std::string detail;  // the text and the measure, e.g. "\"点击继续\" #6B4A2F on #7A5232: 1.2:1"
    bool operator==(const ReadabilityProblem&) const = default;
};

// One line for a report: "text too small: PATH: DETAIL".
std::string Describe(const ReadabilityProblem& problem);

// Every shown text of the canvases (as the layout check sees them) whose type is below `minSize`
// canvas units, counting the scale of its objects and any <size> of its runs.
std::vector<ReadabilityProblem> CheckTextSizes(render::Renderer& renderer, float minSize = 22);

// Every shown text whose colour has a contrast below `minRatio` (the usual relative-luminance ratio)
// with the colour under its letters in `frame` (the frame drawn from the current layout, in the
// renderer's pixels). Under the letters means the most common colour of each run's line box that is
// not the run's own colour; an outlined text is read against its outline where that is the
// stronger. Texts fading in or out are skipped: their colour on screen is not yet theirs.
std::vector<ReadabilityProblem> CheckTextContrast(render::Renderer& renderer, SDL_Surface* frame,
                                                  float minRatio = 3);

// The contrast ratio of two opaque colours, 1 … 21.
double ContrastRatio(uint32_t rgbA, uint32_t rgbB);

}  // namespace engine
