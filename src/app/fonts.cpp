#include "app/fonts.h"

#include <QStringList>

namespace lumetra {

void InstallFontSubstitutions() {
    const QStringList latin = {"Liberation Sans", "Arimo", "DejaVu Sans", "Noto Sans CJK SC", "Noto Sans CJK TC"};
    const QStringList chinese = {"Noto Sans CJK SC",    "Noto Sans CJK TC", "WenQuanYi Zen Hei",
                                 "WenQuanYi Micro Hei", "AR PL UMing CN",   "Liberation Sans"};
    QFont::insertSubstitutions(QStringLiteral("Arial"), latin);
    for (const char* family : {"宋体", "黑体", "SimSun", "SimHei"}) {
        QFont::insertSubstitutions(QString::fromUtf8(family), chinese);
    }
}

QFont::Weight FaceWeight(int weight) {
    return weight >= 600 ? QFont::Bold : QFont::Normal;
}

bool IsChineseLanguage(UiLanguage language) {
    return language == kLanguageSimplifiedChinese || language == kLanguageTraditionalChinese;
}

QFont ControlFont(UiLanguage language) {
    // "宋体" fills its cell, so a 12-pixel cell is a 12-pixel em. Arial's em is 0.9 of its cell;
    // it is drawn at 13 pixels, the largest em at which every caption and column header fits the
    // box the layout gives it. Weights 450 and 550 both select the regular face.
    QFont font = IsChineseLanguage(language) ? QFont(QString::fromUtf8("宋体")) : QFont(QStringLiteral("Arial"));
    font.setPixelSize(IsChineseLanguage(language) ? 12 : 13);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace lumetra
