// SPDX-License-Identifier: MIT
// What the full-screen window should show for a count, to hold a
// compositor's screenshots against: on an offscreen screen of the given
// size in device-independent pixels and pixel ratio (whole or not, as
// compositors offer 1.25 and the like), the window in
// full screen after the Tick that shows each count, its number's rectangle
// written to FOLDER/COUNT.png in device pixels. Prints that rectangle
// ("X Y WIDTH HEIGHT" on the screen) once.
// Usage: number_rendering WIDTHxHEIGHT SCALE FOLDER COUNT...
#include "Unit1.h"
#include "application.h"
#include "appsetup.h"
#include "displaylabel.h"
#include "offscreenscreens.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTextStream>

#include <cstdio>

namespace {

QSize parsedSize(const QString &text)
{
    const QStringList parts = text.split(u'x');
    return parts.size() == 2 ? QSize(parts.at(0).toInt(), parts.at(1).toInt()) : QSize();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 5) {
        std::fputs("usage: number_rendering WIDTHxHEIGHT SCALE FOLDER COUNT...\n", stderr);
        return EXIT_FAILURE;
    }
    const QSize screenSize = parsedSize(QString::fromLocal8Bit(argv[1]));
    const qreal scale = QString::fromLocal8Bit(argv[2]).toDouble();
    const QDir folder(QString::fromLocal8Bit(argv[3]));
    if (screenSize.isEmpty() || scale < 1
        || !useOffscreenScreens({{QStringLiteral("screen"), QRect(QPoint(), screenSize * scale), qRound(96 * scale)}}))
        return EXIT_FAILURE;
    Application app(argc, argv);
    setUpApplication();
    TForm1 form;
    form.show();
    form.N1->trigger();
    QCoreApplication::processEvents();

    const QRectF number(form.lbl1->mapTo(&form, QPoint()), form.lbl1->size());
    // Every device pixel the number touches, also where a fractional scale
    // puts its edges inside one.
    const QRect pixels(QRectF(number.topLeft() * scale, number.size() * scale).toAlignedRect());
    for (int i = 4; i < argc; ++i) {
        const int count = QString::fromLocal8Bit(argv[i]).toInt();
        form.setRemainingCount(count);
        form.tmr1Timer();
        // The whole window, as the hatches line up with its corner.
        const QImage image = form.grab().toImage().copy(pixels).convertToFormat(QImage::Format_RGB32);
        if (!image.save(folder.filePath(QString::number(count) + QStringLiteral(".png"))))
            return EXIT_FAILURE;
    }
    QTextStream(stdout) << pixels.x() << ' ' << pixels.y() << ' ' << pixels.width() << ' ' << pixels.height() << '\n';
    return EXIT_SUCCESS;
}
