#pragma once
#include <iosfwd>
#include <string>

// Shows one panel on an empty canvas after the start-up, in a window or headless (SDL_VIDEODRIVER=
// dummy), and optionally writes a screenshot and quits: `--open PopTips:Diamond --screenshot a.png
// --after 0.5`. A way to look at a panel without playing up to it.
class PanelPreview {
public:
    // panel: a panel name; "PopTips:Gold|Diamond|Soft" picks the shortage kind, TipsPanel shows a
    // sample text. Empty shot: run until the window is closed. Returns the exit code.
    static int Run(const std::string& panel, const std::string& shotFile, float afterSeconds,
                   std::ostream& err);
};
