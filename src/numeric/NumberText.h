#pragma once
// Numbers as text for people and files: "." as the decimal point whatever
// the locale, and never more digits than the number has.

#include <string>

/// The shortest text that reads back (with ParseReal or from_chars) to the
/// same double: "0.1", "-4", "1e+300", "5e-324". Negative zero gives "-0";
/// infinities and NaN give "inf", "-inf" and "nan". Independent of the
/// locale.
std::string ShortestText(double value);
