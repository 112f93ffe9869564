// The window icon: the application's icon from the installed icon theme, the bundled picture when
// no theme holds it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/appidentity.h"
#include "app/lumetradlg.h"
#include "gui_support.h"
#include "sorfixture.h"

namespace lumetra {
namespace {

TEST(ApplicationIcon, FromTheIconThemeElseTheBundledPicture) {
    test::TempFolder folder;
    const QString themes = QString::fromStdString(folder.Root());
    QIcon::setThemeSearchPaths({themes});
    QIcon::setThemeName(QStringLiteral("hicolor"));

    CLumetraDlg window(TextSettings{}, std::make_unique<test::ScriptedPrompts>(std::make_shared<test::PromptScript>()));
    EXPECT_EQ(window.windowIcon().name(), QString());  // the theme is empty
    EXPECT_FALSE(window.windowIcon().pixmap(32, 32).isNull());

    // A hicolor theme with the icon, as `cmake --install` leaves it.
    ASSERT_TRUE(QDir(themes).mkpath(QStringLiteral("hicolor/scalable/apps")));
    test::WriteText(folder.Path("hicolor/index.theme"),
                    "[Icon Theme]\nName=hicolor\nDirectories=scalable/apps\n\n"
                    "[scalable/apps]\nSize=64\nMinSize=8\nMaxSize=512\nType=Scalable\n");
    ASSERT_TRUE(QFile::copy(QStringLiteral(LUMETRA_SOURCE_DIR "/src/resources/icons/lumetra.svg"),
                            themes + QStringLiteral("/hicolor/scalable/apps/" LUMETRA_APP_ID ".svg")));
    QIcon::setThemeSearchPaths({themes});  // drops what was looked up before
    const QIcon themed = ApplicationIcon();
    EXPECT_EQ(themed.name(), QStringLiteral(LUMETRA_APP_ID));
    EXPECT_FALSE(themed.pixmap(32, 32).isNull());
}

}  // namespace
}  // namespace lumetra
