// Decimal numbers in dialog fields, independent of the process locale: fields are filled with a
// fixed number of decimals and read back by their leading number.
#pragma once

#include <string>
#include <string_view>

namespace lumetra {

// The decimal number at the start of text, after blanks: an optional sign, digits with an optional
// point and fraction, an optional exponent. Trailing text is ignored; no number gives 0. Only the
// plain decimal form is read ("inf", "nan" and hexadecimal give 0); a number beyond the range of a
// double gives an infinity of its sign.
double LeadingNumber(std::string_view text);

// value with exactly `decimals` digits after a point, as "%.*f" prints it in the C locale.
std::string FixedText(double value, int decimals);

}  // namespace lumetra
