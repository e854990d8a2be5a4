#pragma once

#include <string>

// Numbers as the user's locale writes them.
namespace kelvra {

/// With digit grouping and exactly that many fraction digits; ties go to the even digit.
[[nodiscard]] std::string decimalText(double value, int fractionDigits);

/// The nearest whole number, halves away from zero, with digit grouping: "3,910".
[[nodiscard]] std::string wholeNumberText(double value);

} // namespace kelvra
