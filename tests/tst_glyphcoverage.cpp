// SPDX-License-Identifier: MIT
// Texts drawn from the coverage of their characters: coverage rendered for
// one text and colour must give the pixels QPainter::drawText gives another
// text in another colour at the same places, at whole and fractional
// scales; and the cache keeps only what the shown and the next frame need.
#include "displaylabel.h"
#include "glyphcoverage.h"

#include <QPainter>
#include <QTest>

namespace {

const QColor yellow(255, 255, 0);
const QColor shadowGrey(93, 93, 93);
// Not black, so that a blend's share of the pixel beneath shows.
const QColor ground(32, 80, 128);

QImage groundImage(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(ground);
    return image;
}

// A bold label at the scale of a large projector number.
struct Fixture
{
    explicit Fixture(const QString &text)
        : label(text)
    {
        QFont font;
        font.setPixelSize(150);
        font.setBold(true);
        label.setFont(font);
        label.resize(800, 170);
    }

    GlyphCoverage::Text text(const QString &shown, const QColor &colour, qreal scale) const
    {
        GlyphCoverage::Text text;
        text.font = label.font();
        text.colour = colour.rgba();
        text.characters = label.placedCharacters(shown);
        text.digitsInk = label.digitsInk();
        text.toDevice = QTransform::fromScale(scale, scale);
        text.visible = QRect(QPoint(0, 0), deviceSize(scale));
        return text;
    }

    QSize deviceSize(qreal scale) const { return (QSizeF(label.size()) * scale).toSize(); }

    DisplayLabel label;
};

// Draws a frame as the display area does, and what it leaves for after it.
QImage drawFrame(GlyphCoverage &images, const GlyphCoverage::Text &shown, const GlyphCoverage::Text &next, QSize size)
{
    images.prepare({shown}, {next});
    QImage device = groundImage(size);
    images.draw(device, QRegion(device.rect()), shown);
    while (images.hasPending())
        images.renderPending();
    return device;
}

} // namespace

class TestGlyphCoverage : public QObject
{
    Q_OBJECT

private slots:
    void coverageServesOtherPlacesAndColours_data();
    void coverageServesOtherPlacesAndColours();
    void keepsOnlyShownAndNext();
};

void TestGlyphCoverage::coverageServesOtherPlacesAndColours_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QColor>("colour");
    // Places whose positions within the pixel repeat across lengths, one
    // text wider than the label, reaching past the device's left edge, and
    // the shadow's colour drawn from the number's coverage.
    for (qreal scale : {1.0, 1.25, 1.5, 2.0}) {
        const QByteArray at = " at " + QByteArray::number(scale);
        QTest::newRow("next second" + at) << scale << "59" << "58" << yellow;
        QTest::newRow("shorter" + at) << scale << "0379" << "86" << yellow;
        QTest::newRow("longer" + at) << scale << "7" << "-2147483648" << yellow;
        QTest::newRow("other colour" + at) << scale << "10" << "10" << shadowGrey;
    }
}

void TestGlyphCoverage::coverageServesOtherPlacesAndColours()
{
    QFETCH(qreal, scale);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QColor, colour);
    Fixture fixture(before);
    const QSize size = fixture.deviceSize(scale);

    // A first frame, so that the texts have changed when the second renders
    // the third's ahead.
    GlyphCoverage images;
    drawFrame(images, fixture.text(QStringLiteral("1"), yellow, scale), fixture.text(before, yellow, scale), size);
    drawFrame(images, fixture.text(before, yellow, scale), fixture.text(after, yellow, scale), size);
    fixture.label.setText(after);
    const QImage shown = drawFrame(images, fixture.text(after, colour, scale), fixture.text(before, yellow, scale), size);

    QImage expected = groundImage(size);
    QPainter painter(&expected);
    painter.scale(scale, scale);
    painter.setClipRect(fixture.label.rect());
    QPalette palette = fixture.label.palette();
    palette.setColor(QPalette::WindowText, colour);
    fixture.label.setPalette(palette);
    fixture.label.paintLayer(painter);
    painter.end();
    QCOMPARE(shown, expected);
}

void TestGlyphCoverage::keepsOnlyShownAndNext()
{
    Fixture fixture(QStringLiteral("0379"));
    const QSize size = fixture.deviceSize(1);
    const auto frame = [&](GlyphCoverage &images, const QString &shown) {
        drawFrame(images, fixture.text(shown, yellow, 1),
                  fixture.text(QString::number(shown.toLongLong() - 1), yellow, 1), size);
    };

    // A window that only shows its first text, repainted, renders nothing
    // ahead.
    GlyphCoverage shownOnly;
    const GlyphCoverage::Text first = fixture.text(QStringLiteral("0379"), yellow, 1);
    for (int paint = 0; paint < 2; ++paint) {
        shownOnly.prepare({first}, {fixture.text(QStringLiteral("378"), yellow, 1)});
        QVERIFY(!shownOnly.hasPending());
        QImage device = groundImage(size);
        shownOnly.draw(device, QRegion(device.rect()), first);
    }

    // After a countdown through other lengths: without a budget as much as
    // after its last two seconds alone, and with one at most that much more.
    const auto countdown = [&](GlyphCoverage &images) {
        frame(images, QStringLiteral("-2147483648"));
        for (int count = 1005; count >= 98; --count)
            frame(images, QString::number(count));
    };
    GlyphCoverage unbudgeted(0);
    countdown(unbudgeted);
    GlyphCoverage shortRun(0);
    frame(shortRun, QStringLiteral("99"));
    frame(shortRun, QStringLiteral("98"));
    QCOMPARE(unbudgeted.bytes(), shortRun.bytes());
    const qsizetype budget = 4 * shortRun.bytes();
    GlyphCoverage budgeted(budget);
    countdown(budgeted);
    QVERIFY2(budgeted.bytes() <= budget + shortRun.bytes(), qPrintable(QString::number(budgeted.bytes())));
    QVERIFY(budgeted.bytes() > shortRun.bytes());
}

QTEST_MAIN(TestGlyphCoverage)
#include "tst_glyphcoverage.moc"
