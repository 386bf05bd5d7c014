// SPDX-License-Identifier: MIT
// The display area after a Tick, pixel for pixel against the three controls
// drawn plainly with QPainter: the shadow's text, the number's text and the
// hatch brush, each clipped to its control, equal at whole and fractional
// pixel ratios; the clock line likewise, in locales whose morning and
// afternoon texts need shaping. TAMBRISK_TEST_DPI picks the screen's dots
// per inch (96 unless set).
#include "displaylabel.h"
#include "appsetup.h"
#include "formfixture.h"
#include "hatchshape.h"
#include "windowpixels.h"
#include "offscreenscreens.h"

#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

const QColor shadowGrey(93, 93, 93);
const QColor yellow(255, 255, 0);
const QColor lime(0, 255, 0);

// Where the font's line box, fitted into the character height from the
// label's top, puts the baseline.
qreal baselineOf(const QFont &font)
{
    const QFontMetricsF metrics(font);
    return font.pixelSize() * metrics.ascent() / (metrics.ascent() + metrics.descent());
}

void beginLabel(QPainter &painter, const QWidget &label, const QColor &colour)
{
    painter.save();
    painter.translate(label.pos());
    painter.setClipRect(label.rect() & label.parentWidget()->rect().translated(-label.pos()));
    painter.setFont(label.font());
    painter.setPen(colour);
    painter.setLayoutDirection(label.layoutDirection());
}

// One line of text, centred, with the font's line box fitted into the
// character height from the label's top.
void drawPlainText(QPainter &painter, const QWidget &label, const QString &text, const QColor &colour)
{
    beginLabel(painter, label, colour);
    const qreal width = QFontMetricsF(label.font()).horizontalAdvance(text);
    painter.drawText(QPointF((label.width() - width) / 2, baselineOf(label.font())), text);
    painter.restore();
}

// The clock line's time, with the spaces beside it, and its morning or
// afternoon text, each drawn by itself in the label's font, left to right
// in the line's direction, from where the label tells screen readers its
// line starts.
void drawPlainClockLine(QPainter &painter, const DisplayLabel &label, const QColor &colour)
{
    static const QRegularExpression time(QStringLiteral("\\s*[0-9]+[^0-9\\s][0-9]{2}[^0-9\\s][0-9]{2}\\s*"));
    const QString text = label.text();
    const QRegularExpressionMatch match = time.match(text);
    QStringList pieces{text.left(match.capturedStart()), match.captured(), text.mid(match.capturedEnd())};
    pieces.removeAll(QString());
    if (label.layoutDirection() == Qt::RightToLeft)
        std::reverse(pieces.begin(), pieces.end());
    qreal pen = label.width();
    for (qsizetype offset = 0; offset < text.size(); ++offset)
        pen = qMin(pen, label.characterRect(offset).left());

    beginLabel(painter, label, colour);
    for (const QString &piece : pieces) {
        painter.drawText(QPointF(pen, baselineOf(label.font())), piece);
        pen += QFontMetricsF(label.font()).horizontalAdvance(piece);
    }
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

// The window's device pixels with only the clock line drawn.
QImage plainClockLine(const TForm1 &form)
{
    const qreal ratio = form.devicePixelRatioF();
    QImage image((QSizeF(form.size()) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QPainter painter(&image);
    drawPlainClockLine(painter, *form.lbl2, lime);
    return image;
}

// The device pixels that lie wholly inside a child of the window.
QRect devicePixelsOf(const QWidget &child)
{
    const qreal ratio = child.devicePixelRatioF();
    const QRect geometry(child.mapTo(child.window(), QPoint()), child.size());
    const QRectF area(QRectF(geometry).topLeft() * ratio, QSizeF(geometry.size()) * ratio);
    const QPoint topLeft(int(std::ceil(area.left())), int(std::ceil(area.top())));
    const QPoint end(int(std::floor(area.right())), int(std::floor(area.bottom())));
    return QRect(topLeft, end - QPoint(1, 1));
}

int differingPixels(const QImage &actual, const QImage &expected)
{
    int count = 0;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x)
            count += actual.pixel(x, y) != expected.pixel(x, y);
    }
    return count;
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
    void clockLineShowsPlainRendering_data();
    void clockLineShowsPlainRendering();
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

    const QRect area = devicePixelsOf(*form->pnl1);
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

void TestDisplayArea::clockLineShowsPlainRendering_data()
{
    QTest::addColumn<QString>("locale");
    // Latin, Han and Hangul texts; right-to-left runs (Arabic, Sindhi);
    // scripts whose clusters Qt shapes (Kannada, Devanagari, Tamil,
    // Gurmukhi, Tibetan), here partly without a face of their own.
    for (const char *name : {"C", "en_US", "zh_HK", "ko_KR", "ar_EG", "sd_PK", "kn_IN", "ne_IN", "ta_IN", "pa_IN", "dz_BT"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestDisplayArea::clockLineShowsPlainRendering()
{
    QFETCH(QString, locale);
    QVERIFY(setUpFormIn(QLocale(locale)));

    // At its designed width, where the longer lines are clipped, and
    // across the window, as in full screen.
    const QRect designed = form->lbl2->geometry();
    for (const QRect &geometry : {designed, QRect(0, designed.y(), form->width(), designed.height())}) {
        form->lbl2->setGeometry(geometry);
        // Across a minute and across noon, each Tick from what the one
        // before left.
        form->setRemainingCount(43203);
        for (int tick = 0; tick < 7; ++tick) {
            form->tmr1Timer();
            QCoreApplication::processEvents();
            const QString text = form->lbl2->text();
            const QRect line = devicePixelsOf(*form->lbl2);
            const QImage shown = windowPixels(*form).copy(line);
            form->repaint();
            const QImage repainted = windowPixels(*form).copy(line);
            const int stale = differingPixels(shown, repainted);
            QVERIFY2(stale == 0, qPrintable(QStringLiteral("%1: %2 stale pixels").arg(text).arg(stale)));
            const QImage expected = plainClockLine(*form).copy(line);
            QVERIFY2(repainted == expected, qPrintable(text + u' ' + firstDifference(repainted, expected)));

            // A line that fits is centred by its ink, give or take the
            // side bearings of its first and last characters.
            if (QFontMetricsF(form->lbl2->font()).horizontalAdvance(text) > geometry.width())
                continue;
            const QRect ink = nonBlackPixels(repainted);
            const int left = ink.left();
            const int right = repainted.width() - 1 - ink.right();
            QVERIFY2(!ink.isEmpty() && qAbs(left - right) <= form->lbl2->font().pixelSize() * form->devicePixelRatioF() / 8,
                     qPrintable(QStringLiteral("%1: %2 pixels left, %3 right").arg(text).arg(left).arg(right)));
        }
    }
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
