/*
 * Works out recipe expressions in one pass over the text, with no tree in between: each grammar
 * level is a Parser method that calls the next tighter one and returns a double, from Ternary down
 * to Primary, with p_ as the shared cursor. Truth values are numbers as well, 1 or 0. Substitute
 * sends each ${...} that is not a variable name through Evaluate and turns the result back into
 * text with FormatNumber.
 */
#include "Expr.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace artgen {
namespace {

class Parser {
public:
    Parser(const std::string& s, const Vars& v) : s_(s), vars_(v) {}

    double Parse() {
        double v = Ternary();
        Skip();
        // Without this check "2 3" would quietly give 2.
        if (p_ != s_.size()) Fail("unexpected '" + s_.substr(p_, 1) + "'");
        return v;
    }

private:
    [[noreturn]] void Fail(const std::string& why) const {
        throw std::runtime_error("expression \"" + s_ + "\": " + why);
    }
    void Skip() {
        while (p_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[p_]))) ++p_;
    }
    bool Eat(const char* tok) {
        Skip();
        size_t n = std::char_traits<char>::length(tok);
        if (s_.compare(p_, n, tok) == 0) {
            p_ += n;
            return true;
        }
        return false;
    }
    double Ternary() {
        double c = Or();
        if (!Eat("?")) return c;
        // Parsing is evaluating, so both branches are worked out, and a division by zero in the
        // one not taken still throws.
        double a = Ternary();
        if (!Eat(":")) Fail("missing ':'");
        double b = Ternary();
        return c != 0 ? a : b;
    }
    double Or() {
        // And() stands first in the loop below because C++ would skip it once v is true, leaving
        // the cursor in front of the right operand.
        double v = And();
        while (Eat("||")) v = (And() != 0 || v != 0) ? 1 : 0;
        return v;
    }
    double And() {
        double v = Compare();
        while (Eat("&&")) {
            // Read before the test for the same reason: the operand has to be consumed even when v
            // is 0.
            double r = Compare();
            v = (v != 0 && r != 0) ? 1 : 0;
        }
        return v;
    }
    double Compare() {
        double v = Sum();
        for (;;) {
            // The two-character operators come before < and >, or "a <= 3" would match "<" and
            // then fail on "= 3".
            if (Eat("<=")) v = v <= Sum();
            else if (Eat(">=")) v = v >= Sum();
            else if (Eat("==")) v = v == Sum();
            else if (Eat("!=")) v = v != Sum();
            else if (Eat("<")) v = v < Sum();
            else if (Eat(">")) v = v > Sum();
            else return v;
        }
    }
    double Sum() {
        double v = Product();
        for (;;) {
            if (Eat("+")) v += Product();
            else if (Eat("-")) v -= Product();
            else return v;
        }
    }
    double Product() {
        double v = Unary();
        for (;;) {
            if (Eat("*")) v *= Unary();
            else if (Eat("/")) {
                double d = Unary();
                if (d == 0) Fail("division by zero");
                v /= d;
            } else if (Eat("%")) {
                double d = Unary();
                if (d == 0) Fail("division by zero");
                // fmod keeps fractions and the sign of the left side: 7.5 % 2 is 1.5 and -7 % 3 is
                // -1.
                v = std::fmod(v, d);
            } else return v;
        }
    }
    double Unary() {
        if (Eat("-")) return -Unary();
        if (Eat("!")) return Unary() == 0 ? 1 : 0;
        return Primary();
    }
    double Primary() {
        Skip();
        if (Eat("(")) {
            double v = Ternary();
            if (!Eat(")")) Fail("missing ')'");
            return v;
        }
        if (p_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[p_])) || s_[p_] == '.')) {
            size_t used = 0;
            double v = std::stod(s_.substr(p_), &used);
            p_ += used;
            return v;
        }
        size_t start = p_;
        while (p_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[p_])) || s_[p_] == '_')) ++p_;
        if (start == p_) Fail(p_ < s_.size() ? "unexpected '" + s_.substr(p_, 1) + "'" : "unexpected end");
        std::string name = s_.substr(start, p_ - start);
        if (Eat("(")) {
            double a = Ternary();
            double b = 0;
            bool two = Eat(",");
            if (two) b = Ternary();
            if (!Eat(")")) Fail("missing ')' after " + name);
            // min and max need both arguments; with one they end as an unknown function. The
            // others ignore a second argument.
            if (name == "min" && two) return std::min(a, b);
            if (name == "max" && two) return std::max(a, b);
            if (name == "floor") return std::floor(a);
            if (name == "ceil") return std::ceil(a);
            if (name == "abs") return std::fabs(a);
            if (name == "cosd") return std::cos(a * 3.14159265358979323846 / 180);
            if (name == "sind") return std::sin(a * 3.14159265358979323846 / 180);
            Fail("unknown function " + name);
        }
        auto it = vars_.find(name);
        if (it == vars_.end()) Fail("unknown name " + name);
        try {
            size_t used = 0;
            double v = std::stod(it->second, &used);
            // stod stops at the first character it cannot use, so "12px" would otherwise pass as
            // 12.
            if (used != it->second.size()) throw std::invalid_argument("trailing");
            return v;
        } catch (const std::exception&) {
            Fail(name + " = \"" + it->second + "\" is not a number");
        }
    }

    // Both are references, so the text and the variables must outlive the Parser.
    const std::string& s_;
    const Vars& vars_;
    size_t p_ = 0;
};

}  // namespace

double Evaluate(const std::string& expr, const Vars& vars) { return Parser(expr, vars).Parse(); }

std::string FormatNumber(double v) {
    // Below 1e15 a whole value fits a long long. Other values keep six significant digits, so
    // 1234567.5 prints as 1.23457e+06.
    if (std::floor(v) == v && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string Substitute(const std::string& text, const Vars& vars) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t at = text.find("${", i);
        if (at == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        out.append(text, i, at - i);
        size_t end = text.find('}', at);
        if (end == std::string::npos) throw std::runtime_error("\"" + text + "\": missing '}'");
        std::string key = text.substr(at + 2, end - at - 2);
        auto it = vars.find(key);
        // A variable's text goes in as it stands, numeric or not, and is not scanned again for ${.
        // With level = 4, "Lv ${level + 1}" gives "Lv 5".
        out += it != vars.end() ? it->second : FormatNumber(Evaluate(key, vars));
        i = end + 1;
    }
    return out;
}

}  // namespace artgen
