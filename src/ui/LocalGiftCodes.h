#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ui/RedePackage.h"

// Gift codes of the local SDK: a table of packages in the streaming assets (giftcodes.json,
// {"codes": [<RedePackage>, ...]}) and the codes this player has confirmed, kept in the key-value
// store. A code is confirmed once per player; it is written to the store before the confirmation
// answers, so a pay-out never runs for a code the store has not kept.
class LocalGiftCodes {
public:
    static constexpr const char* kFileName = "giftcodes.json";
    static inline const std::string kUsedCodesKey = "LOCALSDK_USEDCODES";
    static constexpr size_t kMaxCodeLength = 32;
    // A table is a list of small packages: it is refused whole when larger or nested deeper.
    static constexpr size_t kMaxFileBytes = size_t{1} << 20;
    static constexpr size_t kMaxDepth = 16;

    enum Error { kBadCode = 400, kUnknown = 404, kUsed = 409, kNotValidNow = 410, kNotKept = 500 };
    struct Answer {
        int error = 0;  // 0: success
        std::string message;
        std::string text;  // the package as JSON on inquiry, "ok" on confirmation
        explicit operator bool() const { return error == 0; }
    };

    explicit LocalGiftCodes(std::filesystem::path file);

    Answer Inquire(const std::string& code, int64_t now);
    Answer Confirm(const std::string& code, int64_t now);

    // Codes compare without the blanks around them and without regard to ASCII letter case.
    static std::string Normalize(const std::string& code);
    // The deepest nesting of lists and objects in a JSON text, read without building anything.
    static size_t NestingDepth(std::string_view text);

private:
    void EnsureLoaded();
    const RedePackage* Find(const std::string& normalized) const;
    Answer Check(const std::string& code, int64_t now, const RedePackage*& found);
    std::vector<std::string> UsedCodes() const;

    std::filesystem::path file_;
    bool loaded_ = false;
    std::vector<RedePackage> packages_;
};
