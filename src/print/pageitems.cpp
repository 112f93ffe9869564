/*
 * Looks up the page's texts by exact text or by prefix, returning the first match in page order,
 * or null when none matches.
 */
#include "print/pageitems.h"

namespace lumetra {

const PageText* PageDescription::FindText(std::string_view text) const {
    for (const PageText& item : texts) {
        if (item.text == text) return &item;
    }
    return nullptr;
}

const PageText* PageDescription::FindTextStartingWith(std::string_view prefix) const {
    for (const PageText& item : texts) {
        if (item.text.starts_with(prefix)) return &item;
    }
    return nullptr;
}

}  // namespace lumetra
