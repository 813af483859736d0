#pragma once
// Tiny numeric expressions for recipes: "level >= 3", "min(4, floor(level / 2))".
// Variables are recipe variables whose text reads as a number.
#include <map>
#include <string>

namespace artgen {

using Vars = std::map<std::string, std::string>;

// Evaluates expr; throws std::runtime_error naming the expression on a syntax error or unknown name.
double Evaluate(const std::string& expr, const Vars& vars);

// Replaces every ${...} in text: a variable name gives its value, anything else is evaluated
// as an expression and printed as a number (whole numbers without a decimal point).
std::string Substitute(const std::string& text, const Vars& vars);

std::string FormatNumber(double v);

}  // namespace artgen
