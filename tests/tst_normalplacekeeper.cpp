// SPDX-License-Identifier: MIT
// The bordered window's place in the normal state, on two screens side by
// side: where it comes back to after full screen, and where it lands when
// a third screen below the first is unplugged. The offscreen platform
// frames a window with 2 pixels on each side, so a window of 984 x 690 is
// 988 x 694 with its frame; places are the window's without its frame.
#include "normalplacekeeper.h"
#include "offscreenscreens.h"
#include "projectorscreen.h"
#include "windowstaterequests.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <memory>

namespace {

constexpr QSize normalSize{984, 690};
const QRect firstScreen(0, 0, 1280, 1024);
const QRect secondScreen(1280, 0, 1024, 768);
const QRect belowTheFirst(0, 1024, 1280, 1024);

} // namespace

class TestNormalPlaceKeeper : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void placeAfterFullScreen_data();
    void placeAfterFullScreen();
    void screenUnplugged_data();
    void screenUnplugged();
    void stepOnTheWayBack();
    void movesOnceBack();

private:
    void moveBorderedTo(QPoint place);
    void putBackFromFullScreen(QPoint place);
    void reportGeometry(const QRect &geometry);

    std::unique_ptr<QWidget> window;
    NormalPlaceKeeper *keeper = nullptr;
};

void TestNormalPlaceKeeper::init()
{
    window = std::make_unique<QWidget>();
    window->resize(normalSize);
    keeper = new NormalPlaceKeeper(window.get(), normalSize, new WindowStateRequests(window.get()));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestNormalPlaceKeeper::cleanup()
{
    window.reset();
}

void TestNormalPlaceKeeper::moveBorderedTo(QPoint place)
{
    window->setGeometry(QRect(place, normalSize));
    QTRY_COMPARE(window->geometry(), QRect(place, normalSize));
}

// Bordered at PLACE, full screen, and put back bordered as F4 does.
void TestNormalPlaceKeeper::putBackFromFullScreen(QPoint place)
{
    moveBorderedTo(place);
    window->setGeometry(firstScreen);
    QTRY_COMPARE(window->geometry(), firstScreen);
    keeper->putBack();
    QCOMPARE(window->geometry(), QRect(place, normalSize));
}

// As the window manager tells the window where it has put it.
void TestNormalPlaceKeeper::reportGeometry(const QRect &geometry)
{
    QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(
        window->windowHandle(), geometry);
    QCOMPARE(window->geometry(), geometry);
}

// Leaving full screen, xfwm4 first puts the window where it had it when
// full screen began (the top-left corner, where the program put it for
// the full screen's size), and only then where the program asks. A press
// that enters full screen again in between keeps the place it had.
void TestNormalPlaceKeeper::stepOnTheWayBack()
{
    putBackFromFullScreen(QPoint(148, 167));

    reportGeometry(QRect(5, 29, 984, 690));
    keeper->record();

    QCOMPARE(keeper->placeOnCurrentScreen(), QRect(148, 167, 984, 690));
}

// Once the window system reports the window at its place, a move is the
// user's again.
void TestNormalPlaceKeeper::movesOnceBack()
{
    putBackFromFullScreen(QPoint(148, 167));
    reportGeometry(QRect(5, 29, 984, 690));
    reportGeometry(QRect(148, 167, 984, 690));

    moveBorderedTo(QPoint(202, 102));

    QCOMPARE(keeper->placeOnCurrentScreen(), QRect(202, 102, 984, 690));
}

void TestNormalPlaceKeeper::placeAfterFullScreen_data()
{
    QTest::addColumn<QPoint>("bordered");
    QTest::addColumn<QRect>("fullScreen");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("back on the first screen") << QPoint(102, 52) << firstScreen << QRect(102, 52, 984, 690);
    QTest::newRow("back on the second screen") << QPoint(1302, 42) << secondScreen << QRect(1302, 42, 984, 690);
    // The window manager carried the window over, as when the second
    // screen went in full screen.
    QTest::newRow("on the second, full screen on the first")
        << QPoint(1302, 42) << firstScreen << QRect(294, 42, 984, 690);
    QTest::newRow("across both, full screen on the second")
        << QPoint(1002, 302) << secondScreen << QRect(1282, 76, 984, 690);
}

// Full screen is another size: the place the window had before is kept.
void TestNormalPlaceKeeper::placeAfterFullScreen()
{
    QFETCH(QPoint, bordered);
    QFETCH(QRect, fullScreen);
    QFETCH(QRect, expected);
    moveBorderedTo(bordered);

    // Qt 6.8 keeps a window that is only given a place on another screen
    // on its own; a window manager carries it over.
    window->windowHandle()->setScreen(QGuiApplication::screenAt(fullScreen.center()));
    window->setGeometry(fullScreen);
    QTRY_COMPARE(window->geometry(), fullScreen);

    QCOMPARE(keeper->placeOnCurrentScreen(), expected);
}

void TestNormalPlaceKeeper::screenUnplugged_data()
{
    QTest::addColumn<QPoint>("bordered");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("wholly on the unplugged screen") << QPoint(102, 1102) << QRect(102, 332, 984, 690);
    QTest::newRow("partly on the first screen") << QPoint(202, 702) << QRect(202, 332, 984, 690);
    QTest::newRow("on a screen that stays") << QPoint(1302, 42) << QRect(1302, 42, 984, 690);
}

// The bordered window moves the least to lie wholly on a screen that is
// left, and that is its normal place from then on.
void TestNormalPlaceKeeper::screenUnplugged()
{
    QFETCH(QPoint, bordered);
    QFETCH(QRect, expected);
    QScreen *projector = ProjectorScreen::plugIn(belowTheFirst);
    moveBorderedTo(bordered);

    ProjectorScreen::unplug(projector);

    QTRY_COMPARE(window->geometry(), expected);
    QCOMPARE(keeper->placeOnCurrentScreen(), expected);
}

namespace {

QList<OffscreenScreen> testScreens()
{
    return {{QStringLiteral("first"), firstScreen}, {QStringLiteral("second"), secondScreen}};
}

void noSetUp() {}

} // namespace

TAMBRISK_TEST_MAIN_ON_SCREENS(TestNormalPlaceKeeper, noSetUp, testScreens)
#include "tst_normalplacekeeper.moc"
