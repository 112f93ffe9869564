/*
 * Converts between doubles and locale-independent decimal text. LeadingNumber scans the longest
 * decimal prefix by hand and hands only that span to from_chars. FixedText prints through to_chars
 * with fixed notation.
 */
#include "text/numbertext.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace lumetra {

namespace {

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// Length of the run of digits starting at from.
size_t DigitsFrom(std::string_view text, size_t from) {
    size_t end = from;
    while (end < text.size() && IsDigit(text[end])) ++end;
    return end - from;
}

}  // namespace

double LeadingNumber(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    bool negative = false;
    // The sign is consumed here and applied at the end, since the span given to from_chars starts
    // after it.
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    const size_t begin = at;
    const size_t whole = DigitsFrom(text, at);
    at += whole;
    size_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        fraction = DigitsFrom(text, at + 1);
        // A lone point with no digits on either side is not taken, so "." yields 0 at the next
        // check, while "5." does take its point.
        if (whole + fraction > 0) at += 1 + fraction;
    }
    // Text with no digits at all, such as "-" or "abc", returns 0 before any conversion.
    if (whole + fraction == 0) return 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
        const size_t digits = DigitsFrom(text, exponent);
        // An exponent marker without digits stays outside the span, so "2e" and "2e+" both read as
        // 2.
        if (digits > 0) at = exponent + digits;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data() + begin, text.data() + at, value);
    if (error == std::errc::result_out_of_range) {
        // Too large or too small for a double: the exponent's sign tells which.
        const bool tiny = text.substr(begin, at - begin).find("e-") != std::string_view::npos ||
                          text.substr(begin, at - begin).find("E-") != std::string_view::npos;
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (error != std::errc{} || end != text.data() + at) {
        return 0;
    }
    return negative ? -value : value;
}

std::string FixedText(double value, int decimals) {
    std::array<char, 400> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    if (error != std::errc{}) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    return std::string(buffer.data(), end);
}

}  // namespace lumetra
