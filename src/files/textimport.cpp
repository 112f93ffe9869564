#include "files/textimport.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "files/filebytes.h"

namespace lumetra {

namespace {

constexpr size_t kMaxFields = 50000;
// Far more than 50,000 fields of any sensible width; a larger file is not a level list.
constexpr size_t kMaxTextFileBytes = 64u << 20;

// The leading decimal number of a field, like the C library's conversion but independent of the
// locale; 0 when the field does not start with one.
double LeadingNumber(std::string_view field) {
    size_t start = 0;
    while (start < field.size() && std::isspace(static_cast<unsigned char>(field[start]))) ++start;
    if (start < field.size() && field[start] == '+') ++start;
    double value = 0;
    const auto result = std::from_chars(field.data() + start, field.data() + field.size(), value);
    return result.ec == std::errc{} ? value : 0.0;
}

// dB -> sample units, truncated toward zero, reduced to the low 16 bits as a two's-complement
// integer would be; values beyond any integer range become 0 instead of overflowing.
uint16_t ToSampleUnits(double db) {
    const double units = std::trunc(db * 1000.0);
    if (!std::isfinite(units)) return 0;
    double low = std::fmod(units, 65536.0);
    if (low < 0) low += 65536.0;
    return static_cast<uint16_t>(low);
}

}  // namespace

std::vector<uint16_t> ParseTextSamples(std::string_view text) {
    std::vector<uint16_t> values;
    if (text.size() < 3) return values;
    const std::string_view inner = text.substr(1, text.size() - 2);
    size_t start = 0;
    while (start <= inner.size() && values.size() < kMaxFields) {
        size_t end = inner.find(',', start);
        if (end == std::string_view::npos) end = inner.size();
        if (end > start) values.push_back(ToSampleUnits(LeadingNumber(inner.substr(start, end - start))));
        start = end + 1;
    }
    return values;
}

bool ImportTextSamples(const std::string& path, TraceSet& set) {
    std::vector<uint8_t> bytes;
    if (!ReadFileInto(path, bytes, kMaxTextFileBytes).Ok()) return false;
    // The lines are joined: line breaks (LF or CR LF) separate nothing.
    std::string joined;
    joined.reserve(bytes.size());
    for (const uint8_t byte : bytes) {
        if (byte != '\n' && byte != '\r') joined += static_cast<char>(byte);
    }
    const std::vector<uint16_t> values = ParseTextSamples(joined);
    SampleArray& samples = set.slots[0].samples;
    for (size_t field = 0, sample = 0; field < values.size() && sample < samples.size(); field += 2, ++sample) {
        samples[sample] = values[field];
    }
    return true;
}

}  // namespace lumetra
