#pragma once
#include <iosfwd>
#include <string>

// Shows one panel with its sample data in front of the bathhouse, in a window or headless
// (SDL_VIDEODRIVER=dummy), and optionally writes a screenshot and quits: `--open PopTips:Diamond
// --screenshot a.png --after 0.5`. A way to look at a panel without playing up to it.
class PanelPreview {
public:
    // panel: a panel name, with one of the panel's samples after a colon ("PopTips:Soft"; see
    // UIBase::SampleNames); a name alone shows its first sample. Empty shot: run until the window
    // is closed. Returns the exit code.
    static int Run(const std::string& panel, const std::string& shotFile, float afterSeconds,
                   std::ostream& err);
    // The same on the running canvas: the backdrop, then the panel in the pop-up layer filled with
    // its sample. The error to report (no such panel or sample, a template it cannot bind), or "".
    static std::string Show(const std::string& panel);
};
