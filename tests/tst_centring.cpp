// SPDX-License-Identifier: MIT
// Where a window of a given outer size goes to sit in the middle of a
// screen: the boxes' way, which lets a box larger than the screen stick out
// on every side, and the main window's, which keeps its caption on it.
#include "centring.h"

#include <QTest>

class TestCentring : public QObject
{
    Q_OBJECT

private slots:
    void centred_data();
    void centred();
};

void TestCentring::centred_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("boxCorner");
    QTest::addColumn<QPoint>("windowCorner");

    QTest::newRow("window on 1280 x 1024") << QRect(0, 0, 1280, 1024) << QSize(988, 694) << QPoint(146, 165)
                                            << QPoint(146, 165);
    QTest::newRow("odd room left over") << QRect(0, 0, 1024, 768) << QSize(985, 691) << QPoint(19, 38)
                                        << QPoint(19, 38);
    QTest::newRow("box on 1920 x 1080") << QRect(0, 0, 1920, 1080) << QSize(300, 120) << QPoint(810, 480)
                                        << QPoint(810, 480);
    QTest::newRow("screen right of the first") << QRect(1280, 0, 1024, 768) << QSize(988, 694) << QPoint(1298, 37)
                                               << QPoint(1298, 37);
    QTest::newRow("screen left of and above the first")
        << QRect(-1024, -200, 1024, 768) << QSize(300, 120) << QPoint(-662, 124) << QPoint(-662, 124);
    QTest::newRow("wider and higher than 800 x 600")
        << QRect(0, 0, 800, 600) << QSize(988, 694) << QPoint(-94, -47) << QPoint(0, 0);
    QTest::newRow("wider than a screen not at 0,0")
        << QRect(1280, 100, 800, 900) << QSize(988, 694) << QPoint(1186, 203) << QPoint(1280, 203);
    QTest::newRow("exactly the screen") << QRect(0, 0, 988, 694) << QSize(988, 694) << QPoint(0, 0) << QPoint(0, 0);
}

void TestCentring::centred()
{
    QFETCH(QRect, screen);
    QFETCH(QSize, size);
    QFETCH(QPoint, boxCorner);
    QFETCH(QPoint, windowCorner);
    QCOMPARE(centredIn(screen, size), boxCorner);
    QCOMPARE(centredKeepingCornerIn(screen, size), windowCorner);
}

QTEST_APPLESS_MAIN(TestCentring)
#include "tst_centring.moc"
