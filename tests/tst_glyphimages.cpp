// SPDX-License-Identifier: MIT
// Character images rendered ahead for one text's places, then drawn for
// another text: every image that serves a new place must give the pixels
// QPainter::drawText gives the whole text there, at whole and fractional
// scales.
#include "displaylabel.h"
#include "glyphimages.h"

#include <QPainter>
#include <QTest>

namespace {

QImage blackImage(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

// Draws the label's text from its character images, as a frame does.
void drawFrame(GlyphImages &images, const GlyphImages::Text &text, QImage &device)
{
    images.prepare({text});
    QPainter painter(&device);
    images.draw(painter, QRegion(device.rect()), text);
}

} // namespace

class TestGlyphImages : public QObject
{
    Q_OBJECT

private slots:
    void imagesServeOtherPlaces_data();
    void imagesServeOtherPlaces();
};

void TestGlyphImages::imagesServeOtherPlaces_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Places whose positions within the pixel repeat across lengths, and
    // one text wider than the label, reaching past the device's left edge.
    for (qreal scale : {1.0, 1.25, 1.5, 2.0}) {
        const QByteArray at = " at " + QByteArray::number(scale);
        QTest::newRow("next second" + at) << scale << "59" << "58";
        QTest::newRow("shorter" + at) << scale << "0379" << "86";
        QTest::newRow("longer" + at) << scale << "7" << "-2147483648";
    }
}

void TestGlyphImages::imagesServeOtherPlaces()
{
    QFETCH(qreal, scale);
    QFETCH(QString, before);
    QFETCH(QString, after);
    DisplayLabel label(before);
    QFont font;
    font.setPixelSize(150);
    font.setBold(true);
    label.setFont(font);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, QColor(255, 255, 0));
    label.setPalette(palette);
    label.resize(800, 170);
    const GlyphImages::Text text{&label, QTransform::fromScale(scale, scale)};
    const QSize deviceSize = (QSizeF(label.size()) * scale).toSize();

    GlyphImages images;
    QImage shown = blackImage(deviceSize);
    drawFrame(images, text, shown);
    while (images.hasPending())
        images.renderPending();
    label.setText(after);
    shown = blackImage(deviceSize);
    drawFrame(images, text, shown);

    QImage expected = blackImage(deviceSize);
    QPainter painter(&expected);
    painter.scale(scale, scale);
    painter.setClipRect(label.rect());
    label.paintLayer(painter);
    painter.end();
    QCOMPARE(shown, expected);
}

QTEST_MAIN(TestGlyphImages)
#include "tst_glyphimages.moc"
