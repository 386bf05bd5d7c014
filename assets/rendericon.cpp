// SPDX-License-Identifier: MIT
// Renders the icon's SVG to the square PNG sizes the window and the
// desktop use: rendericon <svg> <output-dir> <size>...
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Draws the SVG afresh for each requested size on a transparent square and saves it as a PNG,
// stopping at the first failure with the files already written left in place.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name counts too, so four arguments mean at least one size.
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: rendericon <svg> <output-dir> <size>...\n");
        return 2;
    }
    QSvgRenderer renderer(args.at(1));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "rendericon: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const QDir output(args.at(2));
    for (const QString &sizeText : args.mid(3)) {
        // Text that is no number becomes 0, which makes a null image that save() refuses.
        const int size = sizeText.toInt();
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        // Painting must be finished before the image is saved.
        painter.end();
        const QString path = output.filePath(QStringLiteral("tambrisk-%1.png").arg(size));
        if (!image.save(path)) {
            std::fprintf(stderr, "rendericon: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
