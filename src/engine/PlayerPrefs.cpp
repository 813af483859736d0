#include "engine/PlayerPrefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <variant>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {
using Value = std::variant<int, std::string>;

struct Store {
    std::filesystem::path file;
    std::map<std::string, Value> values;
    std::string loadError;
    std::string writeError;
};

Store& S() {
    static Store store;
    return store;
}

bool g_durable = true;

std::string ErrnoText() {
    return std::strerror(errno);
}

// Write-then-rename: readers see either the old file or the new one, never a mix.
bool WriteAtomically(const std::filesystem::path& file, const std::string& bytes, std::string& error) {
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = tmp.string() + ": " + ErrnoText();
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = tmp.string() + ": " + ErrnoText();
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if ((g_durable && ::fsync(fd) != 0) || ::close(fd) != 0) {
        error = tmp.string() + ": " + ErrnoText();
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        error = file.string() + ": " + ErrnoText();
        ::unlink(tmp.c_str());
        return false;
    }
    int dir = g_durable ? ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(),
                                 O_RDONLY | O_DIRECTORY)
                        : -1;
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void Persist() {
    Store& s = S();
    if (s.file.empty()) return;
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [key, value] : s.values) {
        if (const int* i = std::get_if<int>(&value))
            j[key] = *i;
        else
            j[key] = std::get<std::string>(value);
    }
    std::error_code ec;
    std::filesystem::create_directories(s.file.parent_path(), ec);
    std::string error;
    if (WriteAtomically(s.file, j.dump(2) + "\n", error)) {
        s.writeError.clear();
    } else {
        s.writeError = error;
        spdlog::error("PlayerPrefs: could not write {}", error);
    }
}

std::string Parse(const std::string& text, std::map<std::string, Value>& out) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return std::string("not valid JSON (") + e.what() + ")";
    }
    if (!j.is_object()) return "the top level must be an object of keys";
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        if (v.is_string()) {
            out[it.key()] = v.get<std::string>();
        } else if (v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                   v.get<int64_t>() <= std::numeric_limits<int>::max()) {
            out[it.key()] = static_cast<int>(v.get<int64_t>());
        } else {
            return "key \"" + it.key() + "\": value must be a 32-bit integer or a text";
        }
    }
    return {};
}

std::filesystem::path AsideName(const std::filesystem::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::filesystem::path aside = file;
    aside += std::string(".corrupt-") + stamp;
    for (int n = 1; std::filesystem::exists(aside); ++n) {
        aside = file;
        aside += std::string(".corrupt-") + stamp + "-" + std::to_string(n);
    }
    return aside;
}
}  // namespace

void PlayerPrefs::Open(const std::filesystem::path& file) {
    Store& s = S();
    s = Store{};
    s.file = file;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    if (!in && !in.eof()) {
        s.loadError = file.string() + ": cannot be read";
    } else {
        std::map<std::string, Value> values;
        std::string problem = Parse(buf.str(), values);
        if (problem.empty()) {
            s.values = std::move(values);
            return;
        }
        s.loadError = file.string() + ": " + problem;
    }
    // Keep the unreadable file for inspection instead of overwriting it with the next change.
    std::filesystem::path aside = AsideName(file);
    std::filesystem::rename(file, aside, ec);
    if (!ec) s.loadError += "; kept as " + aside.string();
    spdlog::error("PlayerPrefs: {}; starting with an empty store", s.loadError);
}

void PlayerPrefs::Close() {
    S() = Store{};
}

const std::filesystem::path& PlayerPrefs::FilePath() {
    return S().file;
}
const std::string& PlayerPrefs::LoadError() {
    return S().loadError;
}
const std::string& PlayerPrefs::WriteError() {
    return S().writeError;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return defaultValue;
    const int* i = std::get_if<int>(&it->second);
    return i ? *i : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    auto& values = S().values;
    auto it = values.find(key);
    if (it != values.end() && it->second == Value(value)) return;
    values[key] = value;
    Persist();
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return defaultValue;
    const std::string* str = std::get_if<std::string>(&it->second);
    return str ? *str : defaultValue;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    auto& values = S().values;
    auto it = values.find(key);
    if (it != values.end() && it->second == Value(value)) return;
    values[key] = value;
    Persist();
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return S().values.count(key) != 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    if (S().values.erase(key)) Persist();
}

void PlayerPrefs::DeleteAll() {
    S().values.clear();
    Persist();
}

void PlayerPrefs::SetDurable(bool durable) {
    g_durable = durable;
}

bool PlayerPrefs::Durable() {
    return g_durable;
}

}  // namespace engine
