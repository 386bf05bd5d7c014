// SPDX-License-Identifier: MIT
#include "Unit1.h"
#include "application.h"
#include "applicationtestmain.h"
#include "appsetup.h"
#include "errorbox.h"
#include "formfixture.h"
#include "displaylabel.h"
#include "hatchshape.h"
#include "offscreenscreens.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QLocale>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>

#include <memory>

// Drives the main window as a user and its timer would, and compares its texts, places, colours,
// menu and boxes with fixed values. Each test, and each data row, gets its window in init and
// gives it up in cleanup. Keys and clicks go in through Qt Test, while most ticks are direct calls
// of tmr1Timer, so no test waits for whole seconds. A box that blocks until it is answered is read
// and closed by a zero timer, which must be queued before the key or click that opens the box.
// Positions rest on the single screen defined at the end of the file.
class TestForm1 : public QObject, private FormFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUpDisplay();
    void windowDesign();
    void controlPlaces_data();
    void controlPlaces();
    void labelLooks_data();
    void labelLooks();
    void largeNumberFitsDisplayArea();
    void hatchOverlay();
    void applicationDirectory();
    void menuItems();
    void functionKeys_data();
    void functionKeys();
    void keysDoNothingUnderModalBox();
    void aboutText();
    void boxesBelongToTheWindow_data();
    void boxesBelongToTheWindow();
    void tickThroughWindow();
    void startDuringRunKeepsRhythm();
    void localeChangeRereadsClockFormat();
    // Qt Test runs slots in the order they are declared, so the test that quits the application
    // comes after the others.
    void exitEndsProgram();

};

// Qt Test calls this before every test and data row. A check that fails here keeps the test itself
// from running, so tests may use the form without checking it.
void TestForm1::init()
{
    QVERIFY(setUpForm());
}

void TestForm1::cleanup()
{
    tearDownForm();
    // The default locale belongs to the whole process. localeChangeRereadsClockFormat sets it to
    // en_US, and without this line later clock texts could come out in the 12-hour form.
    QLocale::setDefault(QLocale::c());
}

void TestForm1::startUpDisplay()
{
    QCOMPARE(form->lbl1->text(), "0379");
    QCOMPARE(form->lbl5->text(), "0379");
    QCOMPARE(form->lbl2->text(), "0:00:00");
    // -1 means that no count is running. 0 cannot mean that, as it is still a count to be shown;
    // tickThroughWindow ends at -1 as well.
    QCOMPARE(form->remainingCount(), -1);
    QCOMPARE(form->chosenDuration(), QString());
    QVERIFY(!form->tmr1->isActive());
    QCOMPARE(form->tmr1->interval(), 1000);
    // Qt's default is a coarse timer, which may be off by 5 percent, or 50 ms in a period of 1000.
    QCOMPARE(form->tmr1->timerType(), Qt::PreciseTimer);
    // The options panel is hidden: it is not even built before it is needed.
    QVERIFY(!form->pnl2 || !form->pnl2->isVisible());
    QVERIFY(!form->Button1->isVisible());
}

// The frame position checked below follows from the size: (1280 - 988) / 2 = 146 and (1024 - 694)
// / 2 = 165. A change of the design size or of the test screen changes these numbers too.
void TestForm1::windowDesign()
{
    QCOMPARE(form->size(), QSize(984, 690));
    QCOMPARE(form->minimumSize(), TForm1::designSize);
    QCOMPARE(form->windowTitle(), "Tambrisk软件 绿色免费版1.0.11.04 - Harlune出品");
    QCOMPARE(Application::title(), "Tambrisk软件 绿色免费版1.0.11.04");
    // Qt adds nothing to the caption.
    QCOMPARE(QApplication::applicationDisplayName(), QApplication::applicationName());
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowMaximizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QCOMPARE(form->palette().color(QPalette::Window), QColor(Qt::black));
    // Both sides go through QFontInfo, so the faces found are compared and not the names asked
    // for, which may differ.
    QCOMPARE(QFontInfo(form->font()).family(), QFontInfo(QFont(QStringLiteral("宋体"))).family());
    QCOMPARE(form->font().pixelSize(), 12);

    // Centred on the 1280 x 1024 screen, with the offscreen platform's frame
    // of 2 pixels a side: 988 x 694.
    QCOMPARE(form->frameGeometry(), QRect(146, 165, 988, 694));

    // Sorted by width so that the comparison does not depend on the order in which the icon lists
    // its sizes. The lambda is called anew at each try of QTRY_COMPARE, which waits for the icon
    // to be set.
    const auto iconSizes = [this] {
        QList<QSize> sizes = form->windowIcon().availableSizes();
        std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
        return sizes;
    };
    // The icon follows the first frame.
    QTRY_COMPARE(iconSizes(), (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {96, 96}, {128, 128}}));
    QVERIFY(form->windowIcon().pixmap(QSize(32, 32)).toImage().hasAlphaChannel());
    // Each size shows its own image, and a size between two shows the
    // larger one made smaller, as Qt's icons do.
    const auto shown = [this](int size) {
        // Images in different formats are never equal, so both sides are brought to ARGB32 before
        // they are compared.
        return form->windowIcon().pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const auto drawn = [](int size) {
        return QImage(QStringLiteral(":/icons/tambrisk-%1.png").arg(size)).convertToFormat(QImage::Format_ARGB32);
    };
    for (int size : {16, 48, 128})
        QCOMPARE(shown(size), drawn(size));
    QCOMPARE(shown(40).size(), QSize(40, 40));
    // 40 lies between the sizes 32 and 48. The expected image comes from an icon that holds only
    // the 48 pixel picture, so Qt scales both sides in the same way.
    const QIcon larger(QPixmap::fromImage(drawn(48)));
    QCOMPARE(shown(40), larger.pixmap(QSize(40, 40)).toImage().convertToFormat(QImage::Format_ARGB32));
}

void TestForm1::controlPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("designed");
    QTest::addColumn<QRect>("grown");   // after the window grows by 100 x 50

    // Geometry is relative to the control's parent. A control tied to both edges grows with the
    // window: here 489 + 100 = 589 wide and 70 + 50 = 120 high.
    QTest::newRow("lbl2") << "lbl2" << QRect(246, 15, 489, 70) << QRect(246, 15, 589, 120);
    QTest::newRow("pnl1") << "pnl1" << QRect(8, 109, 969, 474) << QRect(8, 109, 1069, 524);
    // Grows in width only: the height stays at 449, while the label over it goes from 474 to 524.
    QTest::newRow("lbl5") << "lbl5" << QRect(3, 3, 969, 449) << QRect(3, 3, 1069, 449);
    QTest::newRow("lbl1") << "lbl1" << QRect(0, 0, 969, 474) << QRect(0, 0, 1069, 524);
    QTest::newRow("shp1") << "shp1" << QRect(0, 0, 969, 474) << QRect(0, 0, 1069, 524);
    QTest::newRow("pnl2") << "pnl2" << QRect(248, 177, 329, 177) << QRect(248, 177, 329, 177);
    // Keeps its size and its distance from the right edge: 904 + 100 = 1004. Its y stays at 608,
    // so it does not follow the bottom edge.
    QTest::newRow("Button1") << "Button1" << QRect(904, 608, 49, 23) << QRect(1004, 608, 49, 23);
}

void TestForm1::controlPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, designed);
    QFETCH(QRect, grown);
    // Built as the Options command builds it, hidden.
    form->optionsPanel();
    // The search goes through all levels, so controls inside the panels are found by name as well.
    auto *control = form->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), designed);

    // The design size is also the minimum size, so the window can be tested growing but not
    // shrinking.
    form->setFixedSize(TForm1::designSize + QSize(100, 50));
    QCOMPARE(control->geometry(), grown);
}

void TestForm1::labelLooks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("opaque");

    QTest::newRow("lbl1") << "lbl1" << "黑体" << 467 << true << QColor(255, 255, 0) << false;
    // The shadow has the font of the label above it, so the two draw the same shapes and differ in
    // colour.
    QTest::newRow("lbl5") << "lbl5" << "黑体" << 467 << true << QColor(93, 93, 93) << false;
    QTest::newRow("lbl2") << "lbl2" << "黑体" << 56 << true << QColor(0, 255, 0) << false;
    // The only one of the four labels that fills its own background.
    QTest::newRow("lbl3") << "lbl3" << "宋体" << 12 << false << QColor(255, 255, 0) << true;
}

void TestForm1::labelLooks()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, height);
    QFETCH(bool, bold);
    QFETCH(QColor, colour);
    QFETCH(bool, opaque);
    auto *label = form->findChild<DisplayLabel *>(name);
    // A missing label, or one of another class, gives null; the test must end here, before the
    // pointer is used.
    QVERIFY(label);
    // In the face Qt's own search for the designed family finds.
    QCOMPARE(QFontInfo(label->font()).family(), QFontInfo(QFont(family)).family());
    QCOMPARE(label->font().pixelSize(), height);
    QCOMPARE(label->font().bold(), bold);
    QCOMPARE(label->palette().color(QPalette::WindowText), colour);
    QCOMPARE(label->autoFillBackground(), opaque);
    // The stand-in face is installed, so CJK texts do not show as boxes.
    QVERIFY(QFontMetrics(label->font()).inFont(u'时'));
}

void TestForm1::largeNumberFitsDisplayArea()
{
    // All of "0379" and its shadow lie inside the display area.
    const QRect area = form->pnl1->rect();
    for (DisplayLabel *label : {form->lbl1, form->lbl5}) {
        // inkRect is in the label's own coordinates. Moved by the label's position it is in the
        // panel's, as are the area and the label's geometry. The drawing must fit both, since a
        // widget does not paint outside itself.
        const QRectF drawn = label->inkRect().translated(label->pos());
        QVERIFY2(QRectF(area).contains(drawn), qPrintable(label->objectName()));
        QVERIFY2(QRectF(label->geometry()).contains(drawn), qPrintable(label->objectName()));
    }
    // Fixed-width digits: every count of the same length is as wide.
    const QFontMetrics metrics(form->lbl1->font());
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("1111")), metrics.horizontalAdvance(QStringLiteral("0379")));

    // The shadow is drawn first and lies 3 pixels right and down.
    QCOMPARE(form->lbl5->pos() - form->lbl1->pos(), QPoint(3, 3));
    const QObjectList order = form->pnl1->children();
    // Later children are painted over earlier siblings, so this order means shadow, then digits,
    // then hatch. Creating or raising the controls in another order would hide the digits behind
    // their shadow or leave them without hatching.
    QVERIFY(order.indexOf(form->lbl5) < order.indexOf(form->lbl1));
    QVERIFY(order.indexOf(form->lbl1) < order.indexOf(form->shp1));
}

void TestForm1::hatchOverlay()
{
    QCOMPARE(form->shp1->brush().style(), Qt::FDiagPattern);
    QCOMPARE(form->shp1->brush().color(), QColor(Qt::black));
    QCOMPARE(form->shp1->pen().style(), Qt::NoPen);

    // Black lines run down from left to right across the yellow digits: a
    // black pixel with yellow on both sides is a line crossing a stroke, and
    // the line goes on one pixel right of it in the row below. The black
    // around the digits has no yellow on both sides of a pixel.
    const QImage image = form->pnl1->grab().toImage();
    // Only exact colours count. Blended pixels at the edges of the strokes are neither yellow nor
    // black and drop out of all the counts.
    const auto isYellow = [&image](int x, int y) { return image.pixelColor(x, y) == QColor(255, 255, 0); };
    const auto isBlack = [&image](int x, int y) { return image.pixelColor(x, y) == QColor(Qt::black); };
    int yellow = 0;
    int crossings = 0;
    int goingDownRight = 0;
    int goingDownLeft = 0;
    // The outermost pixels are left out so that the neighbours at x - 1, x + 1 and y + 1 lie
    // inside the image.
    for (int y = 1; y < image.height() - 1; ++y) {
        for (int x = 1; x < image.width() - 1; ++x) {
            yellow += isYellow(x, y);
            if (!isBlack(x, y) || !isYellow(x - 1, y) || !isYellow(x + 1, y))
                continue;
            // If (10, 5) is black between yellow (9, 5) and (11, 5), it is a crossing. A black
            // (11, 6) then counts as going down right, a black (9, 6) as going down left.
            ++crossings;
            goingDownRight += isBlack(x + 1, y + 1);
            goingDownLeft += isBlack(x - 1, y + 1);
        }
    }
    // The hatch's lines are eight pixels apart: one pixel in eight of a stroke.
    QVERIFY2(crossings > yellow / 10, qPrintable(QStringLiteral("%1 crossings, %2 yellow").arg(crossings).arg(yellow)));
    // Of 100 crossings more than 90 must go down right and fewer than 10 down left. The margin
    // allows for lines that meet the edge of a stroke. Without any crossing the check fails, as 0
    // is not greater than 0.
    QVERIFY2(goingDownRight > crossings * 9 / 10 && goingDownLeft < crossings / 10,
             qPrintable(QStringLiteral("of %1 crossings %2 go down right, %3 down left")
                            .arg(crossings).arg(goingDownRight).arg(goingDownLeft)));
}

void TestForm1::applicationDirectory()
{
    const TForm1 fresh;
    const QString directory = fresh.applicationDirectory();
    // The separator at the end is part of the result, so a file name can be added to it directly.
    QVERIFY(directory.endsWith(QDir::separator()));
    QCOMPARE(directory, QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator());
}

void TestForm1::menuItems()
{
    // A right click opens the menu.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(100, 100), form->mapToGlobal(QPoint(100, 100)));
    // sendEvent returns once the event has been handled, so the menu must exist by the next line;
    // only its appearance on screen is waited for.
    QCoreApplication::sendEvent(form.get(), &click);
    QVERIFY(form->pm1);
    QTRY_VERIFY(form->pm1->isVisible());
    QStringList shown;
    for (QAction *item : form->pm1->actions())
        shown << (item->isSeparator() ? QStringLiteral("-") : item->text() + u' ' + item->shortcut().toString());
    // An item without a shortcut still gets the space between text and key, hence the blank after
    // the last entry.
    QCOMPARE(shown, (QStringList{"开始 F1", "停止 F2", "倒计时选项设定 F3", "-", "全屏幕 F4", "关于本程序 F5", "-",
                                 "退出程序 "}));
    QVERIFY(form->N1->isCheckable());
    QVERIFY(!form->N1->isChecked());
    form->pm1->close();
}

void TestForm1::functionKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("fires");

    const struct {
        int key;
        const char *action;
    } keys[] = {{Qt::Key_F1, "N3"}, {Qt::Key_F2, "N4"}, {Qt::Key_F3, "N5"}, {Qt::Key_F4, "N1"}, {Qt::Key_F5, "N6"}};
    // Four rows for each of the five keys, twenty in all. Only the bare key may fire: with Shift,
    // Ctrl or Alt the same key must do nothing.
    for (const auto &k : keys) {
        const QString name = QKeySequence(k.key).toString();
        QTest::newRow(qPrintable(name)) << k.key << Qt::KeyboardModifiers() << k.action << true;
        QTest::newRow(qPrintable("Shift+" + name)) << k.key << Qt::KeyboardModifiers(Qt::ShiftModifier) << k.action << false;
        QTest::newRow(qPrintable("Ctrl+" + name)) << k.key << Qt::KeyboardModifiers(Qt::ControlModifier) << k.action << false;
        QTest::newRow(qPrintable("Alt+" + name)) << k.key << Qt::KeyboardModifiers(Qt::AltModifier) << k.action << false;
    }
}

void TestForm1::functionKeys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, action);
    QFETCH(bool, fires);
    auto *item = form->findChild<QAction *>(action);
    QVERIFY(item);
    // The about box would wait for an answer: answer it.
    QTimer::singleShot(0, this, [] {
        // Rows that open no box find no modal widget here, and nothing is closed.
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    // The spy must be in place before the key is sent. Comparing the exact count also catches an
    // action that fires twice for one key.
    QSignalSpy triggered(item, &QAction::triggered);
    QTest::keyClick(form.get(), Qt::Key(key), modifiers);
    QCOMPARE(triggered.size(), fires ? 1 : 0);
}

void TestForm1::keysDoNothingUnderModalBox()
{
    // This box does not block: the call returns with it still open, so the keys can be sent while
    // it is up.
    showErrorBox(Application::title(), QStringLiteral("Busy"));
    QTRY_VERIFY(QApplication::activeModalWidget());
    QSignalSpy started(form->N3, &QAction::triggered);
    QSignalSpy options(form->N5, &QAction::triggered);
    // The first key goes where a real keyboard would send it, to the widget with the focus. The
    // second goes straight to the window, which must ignore it as well.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), Qt::Key_F1);
    QTest::keyClick(form.get(), Qt::Key_F3);
    QCOMPARE(started.size(), 0);
    QCOMPARE(options.size(), 0);
}

void TestForm1::aboutText()
{
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool timerRanWhileOpen = false;
    // Read while the box is open and checked once it has returned, where a
    // failed check ends the test; going out of scope takes the answer back.
    QObject answering;
    // Queued before F5 is sent, because the key click returns only after the box has closed. The
    // timer fires in the box's own event loop.
    QTimer::singleShot(0, &answering, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            text = box->text();
            title = box->windowTitle();
            icon = box->icon();
            timerRanWhileOpen = form->tmr1->isActive();
        }
        if (modal)
            modal->close();
    });
    // A count is under way before the box opens, to show that the box does not stop the timer.
    form->setRemainingCount(5);
    form->setTimerOn(true);
    QTest::keyClick(form.get(), Qt::Key_F5);

    QCOMPARE(title, "关于本程序");
    QVERIFY(timerRanWhileOpen);
    QCOMPARE(icon, QMessageBox::Information);
    const QStringList lines = text.split(u'\n');
    QCOMPARE(lines.mid(0, 6), (QStringList{"感谢您使用本程序！", "", "Tambrisk 绿色免费版1.0.11.04",
                                           "可用于教学、演讲倒计时、比赛倒计时、活动倒计时等。       ",
                                           "完全免费，欢迎传播！", ""}));
    QCOMPARE(lines.size(), 14);
    QVERIFY(!lines.at(6).isEmpty());
    QVERIFY(!lines.at(7).isEmpty());
    QCOMPARE(lines.at(8), QString());
    QCOMPARE(lines.at(9), QString(42, u'-'));
}

void TestForm1::boxesBelongToTheWindow_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("about box") << "about";
    QTest::newRow("input box") << "input";
    QTest::newRow("error box") << "error";
}

// Each box belongs to the window, so that compositors which place windows
// themselves put it over the window; where the program places it, it opens
// in the middle of the screen wherever the window is.
void TestForm1::boxesBelongToTheWindow()
{
    QFETCH(QString, box);
    // At start-up the window is centred, and a box centred on it would look centred on the screen
    // too. In the corner, the window's middle is near (493, 346) and the screen's is at (639,
    // 511), so the two cases differ.
    form->move(0, 0);
    QWidget *owner = nullptr;
    QWindow *transientParent = nullptr;
    QPoint centre;
    // Everything is read while the box is open, since it may be gone once it has been closed.
    const auto look = [&](QWidget *shown) {
        owner = shown->parentWidget();
        transientParent = shown->windowHandle()->transientParent();
        centre = shown->frameGeometry().center();
    };
    // Must be called before the step that opens a blocking box. The inner function writes to this
    // test's variables, which is sound because the box's event loop runs it before that step
    // returns.
    const auto lookAtModal = [&] {
        QTimer::singleShot(0, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            look(modal);
            modal->close();
        });
    };
    if (box == "about") {
        lookAtModal();
        QTest::keyClick(form.get(), Qt::Key_F5);
    } else if (box == "input") {
        // F3 shows the options panel; with the last entry of the list chosen, the click opens the
        // input box and returns only when that is closed.
        QTest::keyClick(form.get(), Qt::Key_F3);
        form->cbb1->setCurrentIndex(form->cbb1->count() - 1);
        lookAtModal();
        form->Button2->click();
    } else {
        // Does not block, so the box returned can be looked at directly.
        look(showErrorBox(Application::title(), QStringLiteral("No sound")));
    }

    QCOMPARE(owner, form.get());
    QCOMPARE(transientParent, form->windowHandle());
    const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
    // QRect::center rounds to whole pixels, so the two centres may be off by up to 2 pixels, x and
    // y taken together.
    QVERIFY2((centre - screenCentre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("centred at %1,%2").arg(centre.x()).arg(centre.y())));
}

void TestForm1::tickThroughWindow()
{
    form->setChosenDuration(QStringLiteral("2"));
    QTest::keyClick(form.get(), Qt::Key_F1);
    QVERIFY(form->tmr1->isActive());
    // Start does not tick at once: the first Tick comes one period later.
    QCOMPARE(form->lbl1->text(), "0379");
    // The period is 1000 ms and has only just begun. More than half of it left shows that a full
    // period was started.
    QVERIFY(form->tmr1->remainingTime() > 500);
    // A tick shows the count and then lowers it. A duration of 2 therefore takes three ticks, and
    // the first still shows 2. The one that shows 0 also stops the timer and sets the count to -1.
    const QStringList expected{"2", "1", "0"};
    for (const QString &shown : expected) {
        form->tmr1Timer();
        QCOMPARE(form->lbl1->text(), shown);
        QCOMPARE(form->lbl5->text(), shown);
        QCOMPARE(form->lbl2->text(), "0:00:0" + shown);
    }
    QVERIFY(!form->tmr1->isActive());
    QCOMPARE(form->remainingCount(), -1);

    QTest::keyClick(form.get(), Qt::Key_F2);
    // Stop shows "0000", not the "0379" of the start.
    QCOMPARE(form->lbl1->text(), "0000");
    QCOMPARE(form->lbl2->text(), "0:00:00");

    // With nothing prepared, Start shows the options panel.
    form->setChosenDuration(QString());
    QTest::keyClick(form.get(), Qt::Key_F1);
    QVERIFY(form->pnl2->isVisible());
    QVERIFY(!form->tmr1->isActive());
}

void TestForm1::startDuringRunKeepsRhythm()
{
    startCountdown(60);
    // Leaves about 700 ms of the period. A restart would bring the remaining time back to about
    // 1000, above the value read before the click.
    QTest::qWait(300);
    const int before = form->tmr1->remainingTime();
    form->Button1->click();
    // Not restarted: the next Tick still comes at the running period's end.
    QVERIFY(form->tmr1->remainingTime() <= before);
    QCOMPARE(form->remainingCount(), 60);
}

void TestForm1::localeChangeRereadsClockFormat()
{
    // 46800 seconds are 13 hours, an hour that the 24-hour and 12-hour forms write differently.
    form->setRemainingCount(46800);
    form->tmr1Timer();
    QCOMPARE(form->lbl2->text(), "13:00:00");

    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    // Sent by hand, in place of the event that comes when the system's locale changes.
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(form.get(), &change);
    // The tick above has already lowered the count, so it is set again for the same time to be
    // shown.
    form->setRemainingCount(46800);
    form->tmr1Timer();
    QCOMPARE(form->lbl2->text(), "1:00:00 PM");
}

void TestForm1::exitEndsProgram()
{
    showErrorBox(Application::title(), QStringLiteral("Still open"));
    // Triggered from within the event loop, since a quit asked for before exec() starts would not
    // end it.
    QTimer::singleShot(0, form.get(), [this] { form->N8->trigger(); });
    // If the trigger fails to end the program, this ends the loop after five seconds with code 1,
    // so the test fails instead of hanging.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!form->isVisible());
}

namespace {

// One screen with its origin at (0, 0). The window's start position and the centre expected of the
// boxes are worked out for this size.
QList<OffscreenScreen> testScreens()
{
    return {{QStringLiteral("test"), QRect(0, 0, 1280, 1024)}};
}

} // namespace

TAMBRISK_TEST_MAIN_ON_SCREENS(TestForm1, setUpApplication, testScreens)
#include "tst_form1.moc"
