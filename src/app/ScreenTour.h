#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "core/ConfigMgr.h"
#include "engine/Math.h"

struct LocalData;
namespace engine {
class Button;
}

// Walks every screen of the game headless (or in a window) and photographs it: the start screen and its info
// pages, the bathhouse on each map, the production screen, then every registered panel with each
// of its samples in front of the bathhouse of a game well under way. Writes DIR/<stop>.png for each
// stop and DIR/contact-sheet.png with all of them, and checks every stop for texts that do not fit
// their box, buttons partly off the screen, close buttons something else covers, and texts too
// small or too faint against what is drawn under them. Besides the panels opened by themselves,
// the tour taps each button of the two bars, so the windows they open are seen in the layers the
// game puts them in. Exit code 1 when a stop could not be shown or a
// problem was found (each is listed on err).
class ScreenTour {
public:
    struct Options {
        std::filesystem::path dir;
        ConfigMgr config;
        int64_t clock = 1779249600;  // 2026-05-20 04:00 UTC: the device clock at the start
        uint64_t seed = 1;
        // Only the stops whose name contains this (all when empty).
        std::string only;
        // Width of the pictures in pixels (0: the screen's 750).
        int width = 0;
        // A real window, phone-shaped to fit the desktop, whose pictures are taken.
        bool window = false;
        // Where the tour's games are played (its "tour-data" and "tour-game" folders, kept after the
        // tour) and its log written; empty: a temporary folder, removed after.
        std::filesystem::path dataDir;
    };

    static int Run(const Options& options, std::ostream& out, std::ostream& err);

    // Every close button shown on the canvases that a tap would not reach, with what takes the tap
    // instead ("close button covered: CLOSE-PATH is under COVER-PATH"): a button of another layer
    // over it, or an element of its own panel lying on it. A close button under a backdrop over the
    // whole screen waits below a dialog and is not covered. Call it after the frame's layout.
    static std::vector<std::string> CoveredCloseButtons();

    // Every button shown that a player can tap and nothing answers ("button answers nothing: PATH"):
    // no listener on its click and no other handler of the press on its object. A button that is
    // not meant to act is made not interactable (it then looks disabled) or is no button.
    static std::vector<std::string> ButtonsThatAnswerNothing();

    // Every button a player can see and tap (shown, not faded out, taking presses, on any root),
    // with the part of it its masks let through.
    static std::vector<std::pair<engine::Button*, engine::Rect>> ButtonsShown();

    // Every button shown whose middle a button of another layer takes the tap of ("button covered:
    // PATH is under COVER-PATH"); parts masked away (a list row scrolled out of view) and buttons
    // below a dialog's backdrop over the whole screen are not covered.
    static std::vector<std::string> ButtonsUnderOtherLayers();

    // Turns a record into the tour's game: well under way, so screens show what most of play looks
    // like (every map open with the first ones far along, each production line at a middling level, a
    // full purse). Income and happiness are summed again from the levels when it is next loaded.
    static void PlayedGame(LocalData& record);
};
