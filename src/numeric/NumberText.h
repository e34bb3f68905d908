#pragma once
// Numbers as text for people and files: "." as the decimal point whatever
// the locale, and never more digits than the number has.

#include <string>

/// The shortest text that reads back (with ParseReal or from_chars) to the
/// same double: "0.1", "-4", "1e+300", "5e-324". Negative zero gives "-0";
/// infinities and NaN give "inf", "-inf" and "nan". Independent of the
/// locale.
std::string ShortestText(double value);

/// The decimal text with the fewest significant digits whose value, as
/// ParseReal reads it, lies within `tolerance` of `exact`; of several such
/// texts the one nearest `exact`. "0" when zero is within reach; otherwise
/// written as ShortestText writes the text's value ("-2", "0.0625",
/// "1.5e+20"). Used for the bounds of a view, where a fraction of a pixel is
/// all the precision the number carries. A value that is not finite, or a
/// tolerance that is negative or not a number, gives ShortestText(exact).
/// Independent of the locale.
std::string ShortText(double exact, double tolerance);

/// A sample's number as tables of values write it: 17 significant digits,
/// trailing zeros dropped, an exponent only where %g would use one
/// ("-4", "0.01", "3.9999999999999178", "-4.0991515737331952e-14").
/// Independent of the locale.
std::string SampleText(double value);

/// A coordinate shown to as many digits as a step of `step` resolves: the
/// value rounded to the decimal place of step's leading digit (step 0.016
/// gives two decimals: 0.208 shows "0.21"; step 20 gives a whole number).
/// Decimals stay even when they are zeros ("3.00"), so neighbouring values
/// line up; a value that rounds to zero shows no sign. Values of 10^15 and
/// more, or steps below 10^-15, go to the exponent form with the same
/// resolution ("1.2346e+20" for step 10^16). A step that is zero, negative
/// or not finite gives ShortestText(value); so does a value that is not
/// finite. Independent of the locale.
std::string TextToResolution(double value, double step);
