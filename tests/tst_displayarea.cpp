// SPDX-License-Identifier: MIT
// The display area after a Tick, pixel for pixel against the three controls
// drawn plainly with QPainter: the shadow's text, the number's text and the
// hatch brush, each clipped to its control, equal at whole and fractional
// pixel ratios. TAMBRISK_TEST_DPI picks the screen's dots per inch (96
// unless set).
#include "displaylabel.h"
#include "appsetup.h"
#include "formfixture.h"
#include "hatchshape.h"
#include "offscreenscreens.h"

#include <QBackingStore>
#include <QPainter>

#include <cmath>

namespace {

const QColor shadowGrey(93, 93, 93);
const QColor yellow(255, 255, 0);

// One line of text, centred, with the font's line box fitted into the
// character height from the label's top.
void drawPlainText(QPainter &painter, const QWidget &label, const QString &text, const QColor &colour)
{
    const QFont font = label.font();
    const QFontMetricsF metrics(font);
    const qreal baseline = font.pixelSize() * metrics.ascent() / (metrics.ascent() + metrics.descent());
    painter.save();
    painter.translate(label.pos());
    painter.setClipRect(label.rect() & label.parentWidget()->rect().translated(-label.pos()));
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPointF((label.width() - metrics.horizontalAdvance(text)) / 2, baseline), text);
    painter.restore();
}

// The whole window's device pixels with only the display area drawn.
QImage plainRendering(const TForm1 &form, const QString &text)
{
    const qreal ratio = form.devicePixelRatioF();
    QImage image((QSizeF(form.size()) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.translate(form.pnl1->pos());
    drawPlainText(painter, *form.lbl5, text, shadowGrey);
    drawPlainText(painter, *form.lbl1, text, yellow);
    painter.translate(form.shp1->pos());
    painter.fillRect(form.shp1->rect(), QBrush(Qt::black, Qt::FDiagPattern));
    return image;
}

// The device pixels that lie wholly inside the display area.
QRect displayPixels(const TForm1 &form)
{
    const qreal ratio = form.devicePixelRatioF();
    const QRectF area(QRectF(form.pnl1->geometry()).topLeft() * ratio, QSizeF(form.pnl1->size()) * ratio);
    const QPoint topLeft(int(std::ceil(area.left())), int(std::ceil(area.top())));
    const QPoint end(int(std::floor(area.right())), int(std::floor(area.bottom())));
    return QRect(topLeft, end - QPoint(1, 1));
}

// The window's buffer as the last repaints left it. The offscreen screen's
// own copy of a window leaves out what lies past its size in
// device-independent pixels.
QImage windowPixels(const TForm1 &form)
{
    QPaintDevice *device = form.backingStore()->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return {};
    return static_cast<QImage *>(device)->convertToFormat(QImage::Format_RGB32);
}

QString firstDifference(const QImage &actual, const QImage &expected)
{
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                return QStringLiteral("at %1, %2: %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(actual.pixel(x, y), 8, 16)
                    .arg(expected.pixel(x, y), 8, 16);
            }
        }
    }
    return {};
}

} // namespace

class TestDisplayArea : public QObject, FormFixture
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(setUpForm()); }
    void cleanup() { tearDownForm(); }
    void tickShowsPlainRendering_data();
    void tickShowsPlainRendering();
};

void TestDisplayArea::tickShowsPlainRendering_data()
{
    QTest::addColumn<int>("count");
    // The last ones are wider than the window: at a fractional scale their
    // first digit's outline reaches past the window's left edge.
    for (int count : {0, 9, 10, 379, -5, 100000, 2147483647, 43200, INT_MIN})
        QTest::newRow(qPrintable(QString::number(count))) << count;
}

void TestDisplayArea::tickShowsPlainRendering()
{
    QFETCH(int, count);
    const QString text = QString::number(count);
    // From the initial "0379", so that only the changed part is repainted.
    form->setRemainingCount(count);
    form->tmr1Timer();
    QCOMPARE(form->lbl1->text(), text);
    QCoreApplication::processEvents();

    const QRect area = displayPixels(*form);
    const QImage shown = windowPixels(*form).copy(area);
    const QImage expected = plainRendering(*form, text).copy(area);
    QVERIFY2(shown == expected, qPrintable(firstDifference(shown, expected)));
    // A repaint from scratch looks the same.
    form->pnl1->repaint();
    const QImage repainted = windowPixels(*form).copy(area);
    QVERIFY2(repainted == expected, qPrintable(firstDifference(repainted, expected)));

    // The next Tick mostly changes the last digit alone.
    form->tmr1Timer();
    QCoreApplication::processEvents();
    const QImage next = windowPixels(*form).copy(area);
    const QImage nextExpected = plainRendering(*form, form->lbl1->text()).copy(area);
    QVERIFY2(next == nextExpected, qPrintable(form->lbl1->text() + u' ' + firstDifference(next, nextExpected)));
}

namespace {

// At the logical dots per inch that TAMBRISK_TEST_DPI names, 96 unless set.
QList<OffscreenScreen> testScreens()
{
    const int dpi = qEnvironmentVariableIntValue("TAMBRISK_TEST_DPI");
    return {{QStringLiteral("screen"), QRect(0, 0, 1920, 1080), dpi > 0 ? dpi : 96}};
}

} // namespace

TAMBRISK_TEST_MAIN_ON_SCREENS(TestDisplayArea, setUpApplication, testScreens)
#include "tst_displayarea.moc"
