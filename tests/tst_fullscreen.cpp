// SPDX-License-Identifier: MIT
// Full-screen mode on the screen sizes the display area is tuned for, and
// on one it is not. The screen comes from TAMBRISK_TEST_SCREEN ("WxH").
#include "Unit1.h"
#include "applicationtestmain.h"
#include "appsetup.h"
#include "formfixture.h"
#include "normalsizekeeper.h"
#include "offscreenscreens.h"
#include "displaylabel.h"
#include "projectorscreen.h"

#include <QAction>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <memory>

namespace {

QSize testScreenSize()
{
    const QStringList parts = qEnvironmentVariable("TAMBRISK_TEST_SCREEN", QStringLiteral("1920x1080")).split(u'x');
    return parts.size() == 2 ? QSize(parts.at(0).toInt(), parts.at(1).toInt()) : QSize();
}

// The display area's top in full screen as worked out for the two screens
// it is tuned for: the panel fills the screen less 216 pixels, and its top
// is half the screen less a third (1024 high) or a half (768 high) of it.
// On other screens it keeps its designed place.
int expectedFullScreenTop(int screenHeight)
{
    switch (screenHeight) {
    case 1024:
        return 243;
    case 768:
        return 108;
    default:
        return 109;
    }
}

} // namespace

class TestFullScreen : public QObject, private FormFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void enterAndLeave();
    void duringRunningCountdown();
    void optionsPanelCentredOnWiderWindow();
    void optionsPanelFollowsTheWidth_data();
    void optionsPanelFollowsTheWidth();
    void maximiseKeepsBorderAndCheckMark();
    void resizeFromOutsideIsUndone();
    void heldKeyTogglesOnce();
    void windowSystemChangesFullScreen_data();
    void windowSystemChangesFullScreen();
    void unpluggedScreen_data();
    void unpluggedScreen();

private:
    void pressF4AndSettle();
};

void TestFullScreen::init()
{
    QVERIFY(setUpForm());
}

void TestFullScreen::cleanup()
{
    tearDownForm();
}

void TestFullScreen::enterAndLeave()
{
    const QRect bordered = form->geometry();
    QTest::keyClick(form.get(), Qt::Key_F4);

    QVERIFY(form->N1->isChecked());
    QVERIFY(form->isFullScreen());
    QVERIFY(form->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(form->isVisible());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(screen.size(), testScreenSize());
    QCOMPARE(form->geometry(), screen);
    QCOMPARE(form->pnl1->y(), expectedFullScreenTop(screen.height()));
    QCOMPARE(form->pnl1->height(), screen.height() - 216);
    QCOMPARE(form->pnl1->width(), screen.width() - 15);

    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_F4);

    // Once the window system has answered the first press.
    QTRY_VERIFY(!form->isFullScreen());
    QVERIFY(!form->N1->isChecked());
    QCOMPARE(form->windowFlags(), TForm1::borderedWindowFlags);
    QCOMPARE(form->geometry(), bordered);
    QCOMPARE(form->minimumSize(), TForm1::designSize);
    QCOMPARE(form->pnl1->y(), form->outerSize().height() / 2 - form->pnl1->height() / 2);
}

void TestFullScreen::duringRunningCountdown()
{
    startCountdown(30);
    form->tmr1Timer();
    form->tmr1Timer();
    const int before = form->tmr1->remainingTime();

    QTest::keyClick(form.get(), Qt::Key_F4);
    QVERIFY(form->N1->isChecked());
    QVERIFY(form->tmr1->isActive());
    QVERIFY(form->tmr1->remainingTime() <= before);
    QCOMPARE(form->remainingCount(), 28);
    QCOMPARE(form->lbl1->text(), "29");

    form->tmr1Timer();
    QCOMPARE(form->lbl1->text(), "28");
    form->N1->trigger();
    QVERIFY(!form->N1->isChecked());
    QVERIFY(form->tmr1->isActive());
    QCOMPARE(form->remainingCount(), 27);
}

void TestFullScreen::optionsPanelCentredOnWiderWindow()
{
    QTest::keyClick(form.get(), Qt::Key_F4);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_F3);
    QVERIFY(form->pnl2->isVisible());
    QCOMPARE(form->pnl2->x(), form->width() / 2 - 329 / 2);
    QCOMPARE(form->pnl2->y(), 177);
}

void TestFullScreen::optionsPanelFollowsTheWidth_data()
{
    QTest::addColumn<bool>("openedInFullScreen");
    QTest::newRow("opened in full screen, then left") << true;
    QTest::newRow("opened bordered, then full screen") << false;
}

// F4 with the panel shown: it is placed again for the new width, so both
// buttons stay inside the window, within reach of the mouse.
void TestFullScreen::optionsPanelFollowsTheWidth()
{
    QFETCH(bool, openedInFullScreen);
    if (openedInFullScreen)
        QTest::keyClick(form.get(), Qt::Key_F4);
    QTest::keyClick(form.get(), Qt::Key_F3);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_F4);

    QTRY_COMPARE(form->isFullScreen(), !openedInFullScreen);
    QVERIFY(form->pnl2->isVisible());
    QCOMPARE(form->pnl2->x(), form->outerSize().width() / 2 - 329 / 2);
    QCOMPARE(form->pnl2->y(), 177);
    const QRect buttons = form->Button2->geometry().united(form->Button3->geometry()).translated(form->pnl2->pos());
    QVERIFY(form->rect().contains(buttons));
}

// What the caption's maximise button does: the window system maximises the
// window and reports the new state.
void TestFullScreen::maximiseKeepsBorderAndCheckMark()
{
    const QRect bordered = form->geometry();
    form->windowHandle()->setWindowStates(Qt::WindowMaximized);

    QTRY_VERIFY(form->isMaximized());
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QTRY_COMPARE(form->frameGeometry(), available);
    QVERIFY(!form->N1->isChecked());
    QCOMPARE(form->windowFlags(), TForm1::borderedWindowFlags);
    QCOMPARE(form->pnl1->width(), form->width() - 15);
    QCOMPARE(form->pnl1->height(), form->height() - 216);
    QCOMPARE(form->lbl3->y(), form->height() - 690 + 651);
    // The size that the bordered window keeps must not undo a maximise.
    const auto *sizeKeeper = form->findChild<NormalSizeKeeper *>();
    QVERIFY(sizeKeeper);
    QTRY_VERIFY(!sizeKeeper->isRestorePending());
    QVERIFY(form->isMaximized());
    QCOMPARE(form->frameGeometry(), available);

    form->windowHandle()->setWindowStates(Qt::WindowNoState);
    QTRY_COMPARE(form->geometry(), bordered);
    QCOMPARE(form->pnl1->geometry(), QRect(8, 109, 969, 474));
}

// A drag on the border, as the window system reports it: the window takes
// its size back, and stays where it is.
void TestFullScreen::resizeFromOutsideIsUndone()
{
    const QRect bordered = form->geometry();
    form->windowHandle()->resize(1100, 800);
    QTRY_COMPARE(form->size(), QSize(1100, 800));
    QTRY_COMPARE(form->geometry(), bordered);
    QCOMPARE(form->pnl1->geometry(), QRect(8, 109, 969, 474));
}

void TestFullScreen::pressF4AndSettle()
{
    const bool wasFullScreen = form->isFullScreen();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_F4);
    QTRY_COMPARE(form->isFullScreen(), !wasFullScreen);
    QTRY_COMPARE(form->N1->isChecked(), !wasFullScreen);
}

// As the window system delivers a held key: one press, then repeats.
void TestFullScreen::heldKeyTogglesOnce()
{
    QWindow *window = form->windowHandle();
    QTest::simulateEvent(window, true, Qt::Key_F4, Qt::NoModifier, QString(), false);
    for (int repeat = 0; repeat < 5; ++repeat)
        QTest::simulateEvent(window, true, Qt::Key_F4, Qt::NoModifier, QString(), true);
    QTest::simulateEvent(window, false, Qt::Key_F4, Qt::NoModifier, QString(), false);

    QTRY_VERIFY(form->isFullScreen());
    QTest::qWait(100);
    QVERIFY(form->isFullScreen());
    QVERIFY(form->N1->isChecked());
    QVERIFY(form->windowFlags() & Qt::FramelessWindowHint);
}

void TestFullScreen::windowSystemChangesFullScreen_data()
{
    QTest::addColumn<bool>("toFullScreen");
    QTest::newRow("the window manager enters full screen") << true;
    QTest::newRow("the window manager leaves full screen") << false;
}

// A window manager's own key or menu: the check mark, the border, the
// minimum size and the display area follow, and F4 goes on from there.
void TestFullScreen::windowSystemChangesFullScreen()
{
    QFETCH(bool, toFullScreen);
    const QRect bordered = form->geometry();
    if (!toFullScreen)
        pressF4AndSettle();

    form->windowHandle()->setWindowStates(toFullScreen ? Qt::WindowFullScreen : Qt::WindowNoState);

    QTRY_COMPARE(form->N1->isChecked(), toFullScreen);
    QCOMPARE(form->isFullScreen(), toFullScreen);
    if (toFullScreen) {
        QVERIFY(form->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(form->minimumSize(), QSize(0, 0));
        QTRY_COMPARE(form->geometry(), QGuiApplication::primaryScreen()->geometry());
        QCOMPARE(form->pnl1->y(), expectedFullScreenTop(testScreenSize().height()));
    } else {
        QCOMPARE(form->windowFlags(), TForm1::borderedWindowFlags);
        QCOMPARE(form->minimumSize(), TForm1::designSize);
        QTRY_COMPARE(form->geometry(), bordered);
        QCOMPARE(form->pnl1->y(), form->outerSize().height() / 2 - form->pnl1->height() / 2);
    }

    pressF4AndSettle();
    QCOMPARE(form->isFullScreen(), !toFullScreen);
}

void TestFullScreen::unpluggedScreen_data()
{
    QTest::addColumn<bool>("inFullScreen");
    QTest::newRow("unplugged in full screen, then F4") << true;
    QTest::newRow("unplugged while bordered") << false;
}

// The window on a projector beside the first screen, and the projector
// unplugged: the bordered window lands wholly on the screen that is left,
// as near its place as it fits.
void TestFullScreen::unpluggedScreen()
{
    QFETCH(bool, inFullScreen);
    const QRect laptop = QGuiApplication::primaryScreen()->geometry();
    QScreen *projector = ProjectorScreen::plugIn(QRect(laptop.right() + 1, 0, 1024, 768));
    // Dragged onto the projector; in full screen there, the window manager
    // fits the window to the laptop's screen once the projector is gone.
    form->move(projector->geometry().topLeft() + QPoint(20, 30));
    QTRY_VERIFY(projector->geometry().contains(form->frameGeometry()));
    if (inFullScreen)
        pressF4AndSettle();

    ProjectorScreen::unplug(projector);
    if (inFullScreen) {
        form->windowHandle()->setGeometry(laptop);
        pressF4AndSettle();
    }

    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QTRY_VERIFY(available.contains(form->frameGeometry()));
    // As near the old place as fits: against the right edge, at its height.
    QCOMPARE(form->frameGeometry().right(), available.right());
    QCOMPARE(form->frameGeometry().y(), 30);
    QCOMPARE(form->size(), TForm1::designSize);
    QCOMPARE(form->windowFlags(), TForm1::borderedWindowFlags);
}

namespace {

QList<OffscreenScreen> testScreens()
{
    return {{QStringLiteral("test"), QRect(QPoint(0, 0), testScreenSize())}};
}

} // namespace

TAMBRISK_TEST_MAIN_ON_SCREENS(TestFullScreen, setUpApplication, testScreens)
#include "tst_fullscreen.moc"
