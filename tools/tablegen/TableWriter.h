#pragma once
#include <filesystem>
#include <string>

#include "Scripts/Game/Model/Data.h"

namespace tablegen {

// Writes data as the game's configuration file (MS-NRBF, root Data). The bytes go to a temporary file
// beside path that is then renamed over it, so a reader never sees half a file and a failed run leaves
// the previous file in place. Returns an empty string on success, else what went wrong.
std::string WriteDataFile(const Data& data, const std::filesystem::path& path);

}  // namespace tablegen
