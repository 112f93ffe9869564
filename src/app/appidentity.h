// How the desktop knows the program: the application id shared with the desktop entry, the
// metainfo and the icon theme, and the window icon.
#pragma once

#include <QIcon>

namespace lumetra {

// Names the application, its version and its desktop entry (the Wayland app id and the X11 window
// class follow from these). Called once, after the QApplication exists.
void SetApplicationIdentity();

// The icon of the installed icon theme, or the one built into the program when the theme has none.
QIcon ApplicationIcon();

}  // namespace lumetra
