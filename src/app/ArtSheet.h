#pragma once
#include <filesystem>
#include <iosfwd>

// Contact sheet of every sprite in the asset store, drawn by the game's own renderer: pages of
// named cells written as PREFIX-1.png, PREFIX-2.png … so artists can check the whole set at a glance.
class ArtSheet {
public:
    // Returns the exit code; writes the page count to out.
    static int Render(const std::filesystem::path& prefix, std::ostream& out, std::ostream& err);
};
