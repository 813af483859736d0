/*
 * Turns packed cell texts into numbers, pairs and nested lists, or throws TableTextError. Each
 * public parser first checks the whole text for emptiness and whitespace, then splits it from the
 * outermost separator inwards and converts the pieces. The helpers take both the piece and the
 * whole text, so an error can quote the bad piece and still carry the full cell. Pieces are views
 * into the caller's text, which must stay alive until the parser returns.
 */
#include "Scripts/Game/Model/TableText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {
// The message names the whole text unless the problem already quotes exactly that.
std::string Describe(const std::string& problem, std::string_view text) {
    // The rfind at position 0 is a starts-with test. Parsing "1x" as a single number gives "1x" is
    // not a whole number, with nothing added; the same piece inside the list "5,1x" gets in "5,1x"
    // appended.
    std::string quoted = "\"" + std::string(text) + "\"";
    if (problem.rfind(quoted, 0) == 0) return problem;
    return problem + " in " + quoted;
}
}  // namespace

// Both strings are copied, so the error outlives the views it was built from.
TableTextError::TableTextError(const std::string& problem, std::string_view text)
    : std::runtime_error(Describe(problem, text)), problem_(problem), text_(text) {}

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Every parse checks the whole text first, so the error names the text as the table holds it.
void CheckWhole(std::string_view text) {
    if (text.empty()) throw TableTextError("empty text", text);
    for (char c : text) {
        if (IsSpace(c)) throw TableTextError("whitespace", text);
    }
}

// Splits at every separator; an empty part (doubled, leading or trailing separator) is an error.
std::vector<std::string_view> Split(std::string_view part, char sep, std::string_view whole) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        // For "1,2," the last round starts at 4, the text's length; substr then yields an empty
        // view instead of throwing, and the trailing separator is caught as an empty part.
        size_t end = part.find(sep, start);
        std::string_view piece =
            part.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (piece.empty()) {
            throw TableTextError(std::string("empty part around '") + sep + "'", whole);
        }
        parts.push_back(piece);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

template <class Int>
Int ToInt(std::string_view part, std::string_view whole) {
    Int value{};
    const char* first = part.data();
    const char* last = part.data() + part.size();
    auto [ptr, ec] = std::from_chars(first, last, value, 10);
    // Tested before the general failure so that "2147483648" read as int32_t is reported as too
    // large and not as malformed.
    if (ec == std::errc::result_out_of_range) {
        throw TableTextError("\"" + std::string(part) + "\" is out of range", whole);
    }
    // from_chars stops quietly at the first foreign character: "12x" yields 12 with ptr at the x,
    // so only the comparison with last rejects it. A leading '+' is refused by from_chars itself.
    if (ec != std::errc() || ptr != last || part.empty()) {
        throw TableTextError("\"" + std::string(part) + "\" is not a whole number", whole);
    }
    return value;
}

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Invariant decimal form only: -?digits[.digits][(e|E)[+|-]digits]. Rules out "inf", "nan", hex floats,
// a decimal comma and forms such as ".5" or "5." that some spreadsheets write and others read differently.
bool IsDecimalFloat(std::string_view s) {
    if (!s.empty() && s.front() == '-') s.remove_prefix(1);
    // "1.5e-3" splits into the mantissa "1.5" and the exponent "-3". Without an exponent substr(0,
    // npos) keeps the whole text.
    size_t exp = s.find_first_of("eE");
    std::string_view mantissa = s.substr(0, exp);
    if (exp != std::string_view::npos) {
        std::string_view e = s.substr(exp + 1);
        if (!e.empty() && (e.front() == '+' || e.front() == '-')) e.remove_prefix(1);
        if (!AllDigits(e)) return false;
    }
    size_t dot = mantissa.find('.');
    if (dot == std::string_view::npos) return AllDigits(mantissa);
    return AllDigits(mantissa.substr(0, dot)) && AllDigits(mantissa.substr(dot + 1));
}

float ToFloat(std::string_view part, std::string_view whole) {
    // The form is checked first because from_chars on its own would take "inf" and "nan".
    if (!IsDecimalFloat(part)) throw TableTextError("\"" + std::string(part) + "\" is not a number", whole);
    float value = 0.0f;
    const char* last = part.data() + part.size();
    auto [ptr, ec] = std::from_chars(part.data(), last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range || (ec == std::errc() && !std::isfinite(value))) {
        throw TableTextError("\"" + std::string(part) + "\" is out of range", whole);
    }
    if (ec != std::errc() || ptr != last) {
        throw TableTextError("\"" + std::string(part) + "\" is not a number", whole);
    }
    return value;
}

KeyValue PairOf(std::string_view part, std::string_view whole) {
    auto numbers = Split(part, ',', whole);
    if (numbers.size() != 2) {
        throw TableTextError("\"" + std::string(part) + "\" is not a pair of two numbers", whole);
    }
    return KeyValue{ToInt<int32_t>(numbers[0], whole), ToInt<int32_t>(numbers[1], whole)};
}

// Convert receives the piece and the whole text, the signature ToInt and ToFloat share, so both
// can be passed directly.
template <class T, class Convert>
std::vector<T> ListOf(std::string_view text, Convert convert) {
    CheckWhole(text);
    std::vector<T> values;
    for (std::string_view part : Split(text, ',', text)) values.push_back(convert(part, text));
    return values;
}

}  // namespace

namespace TableText {

int32_t ParseInt(std::string_view text) {
    CheckWhole(text);
    return ToInt<int32_t>(text, text);
}

int64_t ParseLong(std::string_view text) {
    CheckWhole(text);
    return ToInt<int64_t>(text, text);
}

float ParseFloat(std::string_view text) {
    CheckWhole(text);
    return ToFloat(text, text);
}

KeyValue ParsePair(std::string_view text) {
    CheckWhole(text);
    return PairOf(text, text);
}

// Only the second number may have decimals: "3,2.5" gives 3 and 2.5, while "3.5,2" is rejected.
std::pair<int32_t, float> ParseIntFloatPair(std::string_view text) {
    CheckWhole(text);
    auto numbers = Split(text, ',', text);
    if (numbers.size() != 2) throw TableTextError("not a pair of two numbers", text);
    return {ToInt<int32_t>(numbers[0], text), ToFloat(numbers[1], text)};
}

std::vector<KeyValue> ParsePairList(std::string_view text) {
    CheckWhole(text);
    std::vector<KeyValue> pairs;
    for (std::string_view part : Split(text, ';', text)) pairs.push_back(PairOf(part, text));
    return pairs;
}

std::vector<int32_t> ParseIntList(std::string_view text) {
    return ListOf<int32_t>(text, ToInt<int32_t>);
}

std::vector<int64_t> ParseLongList(std::string_view text) {
    return ListOf<int64_t>(text, ToInt<int64_t>);
}

std::vector<float> ParseFloatList(std::string_view text) {
    return ListOf<float>(text, ToFloat);
}

// "1,2-3,4;5,6" gives two alternatives, the first with two items and the second with one. As '-'
// joins items here, a tier cannot hold negative numbers: "1,-2" is cut into "1," and "2", and the
// first piece fails on its empty part.
std::vector<OrderAlternative> ParseOrderTier(std::string_view text) {
    CheckWhole(text);
    std::vector<OrderAlternative> alternatives;
    for (std::string_view alternative : Split(text, ';', text)) {
        OrderAlternative items;
        for (std::string_view item : Split(alternative, '-', text)) items.push_back(PairOf(item, text));
        alternatives.push_back(std::move(items));
    }
    return alternatives;
}

}  // namespace TableText
