// SPDX-License-Identifier: MIT
// Which Qt platform plug-ins take the Wayland way of changing the border.
#include "windowborder.h"

#include <QTest>

// Runs isWaylandPlatform() over a table of platform names, once per row, and compares its answer
// with the one the row expects.
class TestWindowBorder : public QObject
{
    Q_OBJECT

private slots:
    void waylandPlatforms_data();
    void waylandPlatforms();
};

void TestWindowBorder::waylandPlatforms_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("wayland");
    QTest::newRow("wayland") << "wayland" << true;
    // A plain comparison with "wayland" would fail this row and the next.
    QTest::newRow("wayland-egl") << "wayland-egl" << true;
    QTest::newRow("wayland-xcomposite-egl") << "wayland-xcomposite-egl" << true;
    QTest::newRow("xcb") << "xcb" << false;
    QTest::newRow("windows") << "windows" << false;
    QTest::newRow("offscreen") << "offscreen" << false;
}

void TestWindowBorder::waylandPlatforms()
{
    QFETCH(QString, platform);
    QFETCH(bool, wayland);
    QCOMPARE(isWaylandPlatform(platform), wayland);
}

// No application object is created, so the check must work from the name alone.
QTEST_APPLESS_MAIN(TestWindowBorder)
#include "tst_windowborder.moc"
