#include "app/appidentity.h"

#include <QApplication>

#include "version/version.h"

namespace lumetra {

void SetApplicationIdentity() {
    // The X11 window class is the application name: the desktop entry's StartupWMClass.
    QApplication::setApplicationName(QStringLiteral("lumetra"));
    QApplication::setApplicationVersion(QString::fromUtf8(LumetraVersion()));
    QGuiApplication::setDesktopFileName(QStringLiteral(LUMETRA_APP_ID));
}

QIcon ApplicationIcon() {
    return QIcon::fromTheme(QStringLiteral(LUMETRA_APP_ID), QIcon(QStringLiteral(":/icons/lumetra.svg")));
}

}  // namespace lumetra
