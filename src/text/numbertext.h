// Decimal numbers in dialog fields, independent of the process locale: fields are filled with a
// fixed number of decimals and read back by their leading number.
#pragma once

#include <charconv>
#include <optional>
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

// The whole text as a number from low to high (command-line values: no blanks, no "+", nothing
// after the number); empty when it is not one.
template <typename Number>
std::optional<Number> NumberWithin(std::string_view text, Number low, Number high) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || !(value >= low && value <= high))
        return std::nullopt;
    return value;
}

}  // namespace lumetra
