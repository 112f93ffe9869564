#include "manual/manpage.h"

#include <cstdio>

namespace lumetra::manual {

namespace {

// The code point of the UTF-8 sequence at text[index], advancing index past it (a stray byte
// stands for itself).
char32_t NextCodePoint(const std::string& text, size_t& index) {
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(index);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (length == 1 || index + length > text.size()) {
        ++index;
        return lead;
    }
    char32_t point = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) point = (point << 6) | (byte(index + k) & 0x3F);
    index += static_cast<size_t>(length);
    return point;
}

std::string Escape(const std::string& text) {
    std::string out;
    for (size_t index = 0; index < text.size();) {
        const char32_t point = NextCodePoint(text, index);
        if (point == '\\') {
            out += "\\e";
        } else if (point == '-') {
            out += "\\-";
        } else if (point >= 0x80) {
            char name[16];
            std::snprintf(name, sizeof name, "\\[u%04X]", static_cast<unsigned>(point));
            out += name;
        } else {
            out += static_cast<char>(point);
        }
    }
    // A line that starts with a dot or an apostrophe would be read as a request.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// "--size WxH" as bold "--size" and roman " WxH".
std::string BoldFirstWord(const std::string& text) {
    const size_t space = text.find(' ');
    if (space == std::string::npos) return "\\fB" + Escape(text) + "\\fR";
    return "\\fB" + Escape(text.substr(0, space)) + "\\fR" + Escape(text.substr(space));
}

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

}  // namespace

std::string RenderManPage(const ManPage& page) {
    std::string out = ".TH " + Escape(Upper(page.name)) + " 1 \"\" \"" + Escape(page.source) + "\" \"User Commands\"\n";
    out += ".nh\n.ad l\n";  // no hyphenation, ragged right: options and paths stay whole
    out += ".SH NAME\n" + Escape(page.name) + " \\- " + Escape(page.summary) + "\n";
    out += ".SH SYNOPSIS\n.nf\n";
    for (const std::string& line : page.synopsis) out += BoldFirstWord(line) + "\n";
    out += ".fi\n";
    for (const ManSection& section : page.sections) {
        out += ".SH " + Escape(section.title) + "\n";
        for (size_t k = 0; k < section.paragraphs.size(); ++k) {
            if (k > 0) out += ".PP\n";
            out += Escape(section.paragraphs[k]) + "\n";
        }
        for (const HelpItem& item : section.items)
            out += ".TP\n" + BoldFirstWord(item.term) + "\n" + Escape(item.text) + "\n";
    }
    return out;
}

std::vector<HelpItem> RunSettingsEnvironment() {
    return {
        {"LUMETRA_LANGUAGE",
         "The language of the texts when --language is not given: en, zh-CN, zh-TW or a "
         "language code (0 Simplified Chinese, 1 English, 3 Traditional Chinese, 2 none)."},
        {"LUMETRA_CODEPAGE",
         "The code page of the texts inside trace files when --codepage is not given (any "
         "name iconv knows); by default GBK for Simplified Chinese, BIG5 for Traditional "
         "Chinese and WINDOWS-1252 otherwise."},
    };
}

}  // namespace lumetra::manual
