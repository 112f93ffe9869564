// Font families of the program mapped onto installed fonts, and the control font of the main
// window.
#pragma once

#include <QFont>

#include "text/language.h"

namespace lumetra {

// Maps "Arial", "宋体" and "黑体" (and their Latin names) onto installed fonts with the glyphs of
// all three languages, the glyph forms of Traditional Chinese first when that is the language.
// Called once at start-up, after the language is set and before the first window.
void InstallFontSubstitutions(UiLanguage language);

// "宋体" with a 12-pixel cell and weight 450 in the Chinese languages, otherwise "Arial" with a
// 16-pixel cell and weight 550.
QFont ControlFont(UiLanguage language);

}  // namespace lumetra
