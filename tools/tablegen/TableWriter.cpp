/*
 * Serializes the whole configuration in memory, then puts it on disk in steps that each turn a
 * failure into a returned message.
 */
#include "TableWriter.h"

#include <unistd.h>
#include <fstream>
#include <system_error>

#include "save/nrbf/RecordBindings.h"

namespace tablegen {

std::string WriteDataFile(const Data& data, const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    const auto bytes = nrbf::Serialize<Data>(data);
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec) return "cannot create " + path.parent_path().string() + ": " + ec.message();
    fs::path temp = path;
    // The process id keeps concurrent runs apart: data.txt becomes data.txt.tmp4711 in process
    // 4711.
    temp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot write " + temp.string();
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Pushes out buffered bytes so a failed write, such as on a full disk, shows in the check
        // below.
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            return "cannot write " + temp.string();
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        // Separate code, because remove would overwrite the rename error still needed for the
        // message.
        std::error_code ignored;
        fs::remove(temp, ignored);
        return "cannot replace " + path.string() + ": " + ec.message();
    }
    return {};
}

}  // namespace tablegen
