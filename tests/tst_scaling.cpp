// SPDX-License-Identifier: MIT
#include "Unit1.h"
#include "applicationtestmain.h"
#include "appsetup.h"
#include "displaylabel.h"
#include "offscreenscreens.h"


// The window on a 120 dpi screen: everything comes out larger by 120/96.
class TestScaling : public QObject
{
    Q_OBJECT

private slots:
    void windowScalesWithScreenDpi();
};

void TestScaling::windowScalesWithScreenDpi()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // 120 / 96 = 1.25, the factor behind the sizes below: 1230 is 984 × 1.25, and 863 is 690 ×
    // 1.25 = 862.5 rounded up.
    const qreal scale = form.devicePixelRatioF();
    QCOMPARE(scale, 1.25);
    const QImage image = form.grab().toImage();
    QCOMPARE(image.size(), QSize(1230, 863));
    QCOMPARE(form.lbl2->grab().toImage().size(), QSize(611, 88));
    // Fonts scale with the rest: the clock line's text is drawn 1.25 times as large.
    const QImage clock = form.lbl2->grab().toImage();
    // Both limits start outside the image, so the first bright row sets them. Without any bright
    // pixel the height comes out negative and the check below fails.
    int inkTop = clock.height();
    int inkBottom = -1;
    for (int y = 0; y < clock.height(); ++y) {
        for (int x = 0; x < clock.width(); ++x) {
            if (clock.pixelColor(x, y).green() > 128) {
                inkTop = qMin(inkTop, y);
                inkBottom = qMax(inkBottom, y);
            }
        }
    }
    // Font metrics are in unscaled units, while the rows counted above are device pixels. Two
    // pixels are allowed for rounding and soft glyph edges.
    const qreal designInk = QFontMetricsF(form.lbl2->font()).tightBoundingRect(form.lbl2->text()).height();
    QVERIFY(qAbs((inkBottom - inkTop + 1) - designInk * scale) <= 2);
}

namespace {

QList<OffscreenScreen> testScreens()
{
    return {{QStringLiteral("hidpi"), QRect(0, 0, 1920, 1080), 120}};
}

} // namespace

TAMBRISK_TEST_MAIN_ON_SCREENS(TestScaling, setUpApplication, testScreens)
#include "tst_scaling.moc"
