// lumetra-render-icon SVG OUT.png SIZE: draws an SVG picture into a square PNG of SIZE pixels, for
// the PNG sizes of the application icon in the icon theme.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <charconv>
#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "Usage: lumetra-render-icon SVG OUT.png SIZE\n";
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");  // runs during the build, without a display
    QGuiApplication application(argc, argv);
    int size = 0;
    std::from_chars(argv[3], argv[3] + std::strlen(argv[3]), size);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid() || size <= 0 || size > 4096) {
        std::cerr << "lumetra-render-icon: cannot read " << argv[1] << " or draw it at " << argv[3] << " pixels\n";
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::cerr << "lumetra-render-icon: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
