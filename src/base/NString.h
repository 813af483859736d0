#pragma once
#include <string>
#include <string_view>
#include <utility>

// A text field of a table row or save record. Like the files' strings it may be null, which is not the
// same as empty: an empty spreadsheet cell leaves the field null, and a null must survive a round trip.
class NString {
public:
    NString() = default;
    NString(std::string s) : value_(std::move(s)), null_(false) {}
    NString(std::string_view s) : value_(s), null_(false) {}
    NString(const char* s) : value_(s ? s : ""), null_(s == nullptr) {}

    static NString Null() { return {}; }
    bool IsNull() const { return null_; }
    const std::string& str() const { return value_; }
    operator const std::string&() const { return value_; }
    operator std::string_view() const { return value_; }
    const char* c_str() const { return value_.c_str(); }
    bool empty() const { return value_.empty(); }
    size_t size() const { return value_.size(); }

    friend bool operator==(const NString& a, const NString& b) {
        return a.null_ == b.null_ && a.value_ == b.value_;
    }
    friend bool operator==(const NString& a, std::string_view b) { return !a.null_ && a.value_ == b; }
    friend bool operator==(const NString& a, const char* b) { return a == std::string_view(b); }
    friend std::string operator+(const NString& a, std::string_view b) { return a.value_ + std::string(b); }
    friend std::string operator+(std::string_view a, const NString& b) { return std::string(a) + b.value_; }

private:
    std::string value_;
    bool null_ = true;
};
