/*
 * Builds a menu caption with an &-marked access key. English marks in place before the first
 * case-insensitive match of the letter; otherwise the letter is appended in capitals inside
 * parentheses.
 */
#include "text/mnemonic.h"

#include <cctype>

namespace lumetra {

namespace {

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

}  // namespace

std::string CaptionWithMnemonic(std::string_view caption, char letter, UiLanguage language) {
    const bool marksInPlace = language != kLanguageNone && !IsChineseLanguage(language);
    std::string marked;
    bool placed = false;
    for (const char c : caption) {
        if (c == '&') {
            marked += "&&";
            continue;
        }
        if (marksInPlace && !placed && Lower(c) == Lower(letter)) {
            marked += '&';
            placed = true;
        }
        marked += c;
    }
    // Example: English "Exit" with letter 'q' has no q, so it becomes "Exit (&Q)". A Chinese
    // caption gets "(&Q)" appended with no space.
    if (!placed) {
        if (marksInPlace) marked += ' ';
        marked += "(&";
        marked += static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
        marked += ')';
    }
    return marked;
}

}  // namespace lumetra
