#include "paint/fonts.h"

#include <QStringList>

namespace lumetra {

void InstallFontSubstitutions(UiLanguage language) {
    QStringList cjk = {"Noto Sans CJK SC", "Noto Sans CJK TC"};
    if (language == kLanguageTraditionalChinese) cjk.swapItemsAt(0, 1);
    const QStringList latin = QStringList{"Liberation Sans", "Arimo", "DejaVu Sans"} + cjk;
    const QStringList chinese = cjk + QStringList{"WenQuanYi Zen Hei", "WenQuanYi Micro Hei", "Liberation Sans"};
    QFont::insertSubstitutions(QStringLiteral("Arial"), latin);
    for (const char* family : {"宋体", "黑体", "SimSun", "SimHei"}) {
        QFont::insertSubstitutions(QString::fromUtf8(family), chinese);
    }
}

QFont ControlFont(UiLanguage language) {
    // "宋体" fills its cell, so a 12-pixel cell is a 12-pixel em. Arial's em is 0.9 of its cell;
    // it is drawn at 13 pixels, the largest em at which every caption and column header fits the
    // box the layout gives it. Weights 450 and 550 both select the regular face.
    const bool chinese = IsChineseLanguage(language);
    QFont font(chinese ? QString::fromUtf8("宋体") : QStringLiteral("Arial"));
    font.setPixelSize(chinese ? 12 : 13);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace lumetra
