#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>

namespace nrbf {

// Any failure to read or write an MS-NRBF stream. what() names the byte offset and, where known, the
// record class and member, so a bad save or table file can be pinned down.
class Error : public std::runtime_error {
public:
    Error(size_t offset, const std::string& message, const std::string& record = {},
          const std::string& member = {})
        : std::runtime_error(Format(offset, message, record, member)), offset_(offset) {}

    size_t offset() const { return offset_; }

private:
    static std::string Format(size_t offset, const std::string& message, const std::string& record,
                              const std::string& member) {
        std::string s = "nrbf: " + message + " at byte offset " + std::to_string(offset);
        if (!record.empty()) {
            s += " (record '" + record + "'";
            if (!member.empty()) s += ", member '" + member + "'";
            s += ")";
        }
        return s;
    }

    size_t offset_;
};

}  // namespace nrbf
