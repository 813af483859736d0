/*
 * Answers gift-code inquiries from a JSON table on disk and keeps the used codes as a JSON list in
 * PlayerPrefs. Inquire and Confirm both go through Check, which normalizes the code, then tests
 * its form, its presence in the table, its time window and earlier use, in that order. Inquire
 * only describes the package; Confirm records the code as used and answers "ok" once that record
 * is written, leaving the paying to its caller.
 */
#include "ui/LocalGiftCodes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>

#include "base/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/SafeFile.h"

using engine::PlayerPrefs;
using nlohmann::json;

LocalGiftCodes::LocalGiftCodes(std::filesystem::path file) : file_(std::move(file)) {}

// " ab1 " becomes "AB1". Only ASCII letters are raised, so the bytes of other characters stay
// intact. Table codes and entered codes both pass through here, which lets Find compare them
// exactly.
std::string LocalGiftCodes::Normalize(const std::string& code) {
    size_t begin = code.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    size_t end = code.find_last_not_of(" \t\r\n");
    std::string s = code.substr(begin, end - begin + 1);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Runs as a plain loop, so deep nesting costs it no stack. Brackets inside strings do not count:
// {"a":"[["} has depth 1. It does not check that the text is valid JSON; the parser does that
// later.
size_t LocalGiftCodes::NestingDepth(std::string_view text) {
    size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

void LocalGiftCodes::EnsureLoaded() {
    if (loaded_) return;
    // Set before reading, so a missing or rejected table is not tried again by this object.
    loaded_ = true;
    std::string text;
    try {
        const std::vector<uint8_t> bytes = engine::SafeFile::ReadAll(file_, kMaxFileBytes);
        text.assign(bytes.begin(), bytes.end());
    } catch (const engine::FileError& e) {
        if (e.code == ENOENT)
            Log::Print("没有兑换码表: " + file_.string());
        else
            Log::PrintErr(std::string("兑换码表无法读取，不使用: ") + e.what());
        return;
    }
    // Every later step (parsing, copying, writing out a package) walks the nesting; a table nested
    // without bound would exhaust the stack.
    if (const size_t depth = NestingDepth(text); depth > kMaxDepth) {
        Log::PrintErr("兑换码表不使用: " + file_.string() + ": nested " + std::to_string(depth) +
                      " levels deep, more than the " + std::to_string(kMaxDepth) + " allowed");
        return;
    }
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("codes") || !j["codes"].is_array()) {
        Log::PrintErr(file_.string() + ": a gift-code table is an object with a list \"codes\"");
        return;
    }
    const json& codes = j["codes"];
    for (size_t i = 0; i < codes.size(); ++i) {
        const std::string where = file_.string() + ": codes[" + std::to_string(i) + "]: ";
        RedePackage p;
        try {
            // Each entry is written back to text because FromJson takes a string. One that throws
            // is logged and skipped, and the rest still load.
            p = RedePackage::FromJson(codes[i].dump());
        } catch (const std::exception& e) {
            Log::PrintErr(where + e.what());
            continue;
        }
        // Normalized before the duplicate test, so "abc" and "ABC" count as the same code.
        p.code = Normalize(p.code);
        if (p.code.empty() || p.code.size() > kMaxCodeLength) {
            Log::PrintErr(where + "the code must have 1 to 32 characters");
            continue;
        }
        if (Find(p.code)) {
            Log::PrintErr(where + "the code " + p.code + " is listed twice; the first one counts");
            continue;
        }
        packages_.push_back(std::move(p));
    }
}

// The pointer leads into packages_. It stays valid after loading, because only EnsureLoaded adds
// to the list and it does so once.
const RedePackage* LocalGiftCodes::Find(const std::string& normalized) const {
    for (const RedePackage& p : packages_)
        if (p.code == normalized) return &p;
    return nullptr;
}

std::vector<std::string> LocalGiftCodes::UsedCodes() const {
    std::vector<std::string> used;
    json j = json::parse(PlayerPrefs::GetString(kUsedCodesKey, "[]"), nullptr, false);
    if (!j.is_array()) {
        Log::PrintErr("已兑换列表无法读取: " + PlayerPrefs::GetString(kUsedCodesKey));
        return used;
    }
    for (const json& c : j)
        if (c.is_string()) used.push_back(c.get<std::string>());
    return used;
}

LocalGiftCodes::Answer LocalGiftCodes::Check(const std::string& code, int64_t now,
                                             const RedePackage*& found) {
    found = nullptr;
    const std::string key = Normalize(code);
    // Malformed codes are refused before the table is loaded. The cast matters where char is
    // signed: bytes from 0x80 up would be negative there and count as control characters.
    if (key.empty() || key.size() > kMaxCodeLength ||
        std::any_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        return {kBadCode, "bad code", {}};
    EnsureLoaded();
    found = Find(key);
    if (!found) return {kUnknown, "unknown code", {}};
    // The start belongs to the window and the end does not: with 100 and 200, a code works from
    // 100 to 199. A bound of 0 or less is not applied.
    if ((found->started_at > 0 && now < found->started_at) ||
        (found->expired_at > 0 && now >= found->expired_at))
        return {kNotValidNow, "code not valid at this time", {}};
    const auto used = UsedCodes();
    if (std::find(used.begin(), used.end(), key) != used.end()) return {kUsed, "code already used", {}};
    // The default Answer means success; callers test it with !a, and found then points at the
    // package.
    return {};
}

LocalGiftCodes::Answer LocalGiftCodes::Inquire(const std::string& code, int64_t now) {
    const RedePackage* p = nullptr;
    Answer a = Check(code, now, p);
    if (!a) return a;
    json tools = json::array();
    for (const RedeItem& item : p->tools)
        tools.push_back({{"name", item.name}, {"key", item.key}, {"count", item.count}});
    json out = {{"code", p->code},
                {"redemption_package_id", p->redemption_package_id},
                {"redemption_package_name", p->redemption_package_name},
                {"tools", std::move(tools)},
                {"started_at", p->started_at},
                {"expired_at", p->expired_at},
                {"timestamp", now}};
    a.text = out.dump(-1, ' ', false, json::error_handler_t::replace);
    return a;
}

LocalGiftCodes::Answer LocalGiftCodes::Confirm(const std::string& code, int64_t now) {
    const RedePackage* p = nullptr;
    // Everything is checked anew, since the code may have expired or been used after the inquiry.
    Answer a = Check(code, now, p);
    if (!a) return a;
    // Kept so that a failed write can be undone and the code does not stay marked as used.
    const std::string before = PlayerPrefs::GetString(kUsedCodesKey, "[]");
    json used = json::array();
    for (const std::string& c : UsedCodes()) used.push_back(c);
    used.push_back(p->code);
    PlayerPrefs::SetString(kUsedCodesKey, used.dump());
    if (!PlayerPrefs::WriteError().empty()) {
        // Not kept on disk: a restart would offer the code again, so nothing is paid now.
        PlayerPrefs::SetString(kUsedCodesKey, before);
        return {kNotKept, "the store could not be written: " + PlayerPrefs::WriteError(), {}};
    }
    a.text = "ok";
    return a;
}
