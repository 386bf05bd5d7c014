// SPDX-License-Identifier: MIT
// The window as assistive technology sees it, through Qt's accessibility
// interfaces and the update events it hands to the platform's bridge.
#include "Unit1.h"
#include "accessiblealert.h"
#include "applicationtestmain.h"
#include "appsetup.h"
#include "displaylabel.h"
#include "formfixture.h"
#include "hatchshape.h"
#include "inputbox.h"
#include "windowpixels.h"

#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

// What the tests need of one update event, copied out because the event itself need not outlive
// the call that delivers it. The two texts stay empty for anything but TextUpdated.
struct Recorded
{
    QObject *object = nullptr;
    QAccessible::Event type = QAccessible::InvalidEvent;
    QString removed;
    QString inserted;
};

// These lists are global because Qt takes the update handler and the interface factory as plain
// function pointers, which can carry no state of their own.
QList<Recorded> recorded;
QList<QObject *> queried;

void record(QAccessibleEvent *event)
{
    Recorded entry{event->object(), event->type(), {}, {}};
    if (event->type() == QAccessible::TextUpdated) {
        // The type decides the cast: Qt sends TextUpdated as a QAccessibleTextUpdateEvent, the
        // class that has the removed and inserted text.
        const auto *update = static_cast<QAccessibleTextUpdateEvent *>(event);
        entry.removed = update->textRemoved();
        entry.inserted = update->textInserted();
    }
    recorded.append(entry);
}

// Answers no query, only notes who was asked for.
QAccessibleInterface *recordQuery(const QString &, QObject *object)
{
    if (!queried.contains(object))
        queried.append(object);
    // Null tells Qt that this factory has no interface for the object, so the lookup goes on as it
    // would without the spy.
    return nullptr;
}

// As when a screen reader starts or stops listening.
void setAccessibilityActive(bool active)
{
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(active);
}

QAccessibleInterface *interfaceOf(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// The matches keep the order in which they were sent, which the countdown test relies on. Without
// an object, events of the type from any sender match.
QList<Recorded> eventsOf(QAccessible::Event type, const QObject *object = nullptr)
{
    QList<Recorded> found;
    for (const Recorded &entry : recorded) {
        if (entry.type == type && (!object || entry.object == object))
            found.append(entry);
    }
    return found;
}

// Every object reachable from the interface, each checked against its parent.
void collectTree(QAccessibleInterface *node, QList<QObject *> &objects)
{
    // Goes depth first and lists a parent before its children; the starting node itself is not
    // listed. A failed check returns only from the current call, so the caller has to ask QTest
    // whether the test has failed.
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        QVERIFY(child);
        QCOMPARE(node->indexOfChild(child), i);
        QCOMPARE(child->parent(), node);
        objects.append(child->object());
        collectTree(child, objects);
    }
}

// Both columns count from the label's left edge and are inclusive. A rectangle without ink gives
// right less than left.
struct InkSpan
{
    int left;
    int right;
    bool crossesEdge;   // ink runs on past the rectangle
};

// The columns of a rectangle of a label's pixels that hold its ink. The
// label's own colour has more green than blue; the grey shadow, the black
// hatch and the background have not.
InkSpan inkSpan(const QImage &pixels, const QPoint &labelOrigin, const QRect &rect)
{
    // Columns and rows are relative to the label, and the origin moves them to where the label
    // lies in the picture of the window.
    const auto inked = [&](int x) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            const QRgb pixel = pixels.pixel(labelOrigin + QPoint(x, y));
            if (qGreen(pixel) > qBlue(pixel))
                return true;
        }
        return false;
    };
    // With no ink in columns 10 to 14, left stops at 15 and right stays at 14, which is how the
    // caller recognises an empty rectangle.
    int left = rect.left();
    while (left <= rect.right() && !inked(left))
        ++left;
    int right = rect.right();
    while (right >= left && !inked(right))
        --right;
    // Ink crosses an edge only if the columns on both sides of it are inked. A glyph that fills
    // its rectangle up to the last column, with a blank column after it, does not count.
    const bool crosses = (inked(rect.left() - 1) && inked(rect.left())) || (inked(rect.right()) && inked(rect.right() + 1));
    return {left, right, crosses};
}

} // namespace

// The fixture supplies the form and the helpers that build it and start countdowns. Each test
// function, and each data row, runs between its own init() and cleanup(), so no test sees the form
// of another.
class TestAccessibility : public QObject, private FormFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void namesAndRoles_data();
    void namesAndRoles();
    void decorationStaysOutOfTree();
    void textsFollowTicks();
    void characterRectsHoldTheirInk_data();
    void characterRectsHoldTheirInk();
    void countdownAnnouncesTicksAndEnd();
    void panelAnnouncedWithoutMovingFocus_data();
    void panelAnnouncedWithoutMovingFocus();
    void hidingPanelReturnsFocus_data();
    void hidingPanelReturnsFocus();
    void listLabelledByPrompt();
    void inputFieldLabelledByPrompt();
    void inactiveTicksDoNoAccessibilityWork();

private:
    QObject *control(const QString &name) const;
};

void TestAccessibility::initTestCase()
{
    // One installation serves the whole run. From here on, events that Qt would pass to the
    // platform's bridge go to record() instead.
    QAccessible::installUpdateHandler(record);
}

void TestAccessibility::init()
{
    // Switched on before the form is built, so that the form comes up as it would under a running
    // screen reader. The events of that setting up are then dropped, and a test starts with an
    // empty list.
    setAccessibilityActive(true);
    QVERIFY(setUpForm());
    recorded.clear();
}

void TestAccessibility::cleanup()
{
    // The form goes while accessibility is still on, the reverse of the order in init().
    tearDownForm();
    setAccessibilityActive(false);
}

QObject *TestAccessibility::control(const QString &name) const
{
    // An empty name stands for the window itself, as in the first row of namesAndRoles_data(). A
    // name that no child has gives null.
    return name.isEmpty() ? form.get() : form->findChild<QObject *>(name);
}

void TestAccessibility::namesAndRoles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("text");

    QTest::newRow("window") << QString() << QAccessible::Window << "Tambrisk软件 绿色免费版1.0.11.04 - Harlune出品";
    QTest::newRow("number") << "lbl1" << QAccessible::StaticText << "0379";
    QTest::newRow("clock line") << "lbl2" << QAccessible::StaticText << "0:00:00";
    QTest::newRow("help line") << "lbl3" << QAccessible::StaticText
                               << "功能键操作说明：F1开始   F2停止   F3倒计时选项设定    F4全屏切换   F5关于本程序";
}

void TestAccessibility::namesAndRoles()
{
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, text);

    QAccessibleInterface *iface = interfaceOf(control(name));
    QVERIFY(iface && iface->isValid());
    QCOMPARE(iface->role(), role);
    QCOMPARE(iface->text(QAccessible::Name), text);
    QVERIFY(!iface->state().invisible);
    // Only the labels must also offer their text character by character. The window row ends with
    // its name, role and state.
    if (role == QAccessible::StaticText) {
        QAccessibleTextInterface *textIface = iface->textInterface();
        QVERIFY(textIface);
        QCOMPARE(textIface->characterCount(), text.size());
        QCOMPARE(textIface->text(0, textIface->characterCount()), text);
    }
}

void TestAccessibility::decorationStaysOutOfTree()
{
    form->optionsPanel();
    QList<QObject *> objects;
    collectTree(interfaceOf(form.get()), objects);
    // The checks inside collectTree() cannot end this function, and a tree cut short by a failure
    // would make the searches below misleading.
    if (QTest::currentTestFailed())
        return;
    for (QObject *shown : QObjectList{form->lbl1, form->lbl2, form->lbl3, form->pnl1, form->cbb1, form->Button2})
        QVERIFY2(objects.contains(shown), qPrintable(shown->objectName()));
    for (QObject *decoration : QObjectList{form->lbl5, form->shp1, form->shp2})
        QVERIFY2(!objects.contains(decoration), qPrintable(decoration->objectName()));

    // Hit testing finds the number beneath the hatch that covers it.
    QAccessibleInterface *display = interfaceOf(form->pnl1);
    // childAt() takes screen coordinates, hence the mapping to global.
    const QPoint middle = form->pnl1->mapToGlobal(form->pnl1->rect().center());
    QVERIFY(display->childAt(middle.x(), middle.y()));
    QCOMPARE(display->childAt(middle.x(), middle.y())->object(), form->lbl1);
}

void TestAccessibility::textsFollowTicks()
{
    // A Tick shows the count and then lowers it, so the first one shows 90 and the second 89. The
    // number also goes from two digits to two, down from the four of the opening text.
    form->setRemainingCount(90);
    form->tmr1Timer();
    form->tmr1Timer();

    QAccessibleInterface *number = interfaceOf(form->lbl1);
    QCOMPARE(number->text(QAccessible::Name), "89");
    QAccessibleTextInterface *digits = number->textInterface();
    QCOMPARE(digits->characterCount(), 2);
    QCOMPARE(digits->text(0, 2), "89");
    // The end offset is exclusive: from 1 to 2 is the second digit alone.
    QCOMPARE(digits->text(1, 2), "9");

    // The characters lie side by side within the label, and are found there.
    const QRect first = digits->characterRect(0);
    const QRect second = digits->characterRect(1);
    QVERIFY(!first.isEmpty());
    QVERIFY(QRect(form->lbl1->mapToGlobal(QPoint()), form->lbl1->size()).contains(first.united(second)));
    // QRect::right() is the last column inside the rectangle, so a neighbour without gap or
    // overlap starts one further on.
    QCOMPARE(second.left(), first.right() + 1);
    QCOMPARE(digits->offsetAtPoint(second.center()), 1);
    // A point in the label's corner lies on no character, and the answer for that is -1.
    QCOMPARE(digits->offsetAtPoint(form->lbl1->mapToGlobal(QPoint(1, 1))), -1);

    QAccessibleInterface *clock = interfaceOf(form->lbl2);
    // Makes sure that the line has left its opening text; otherwise the comparisons below could
    // pass on a label that the Ticks had not touched.
    QVERIFY(form->lbl2->text() != "0:00:00");
    QCOMPARE(clock->text(QAccessible::Name), form->lbl2->text());
    QCOMPARE(clock->textInterface()->text(0, clock->textInterface()->characterCount()), form->lbl2->text());
}

void TestAccessibility::characterRectsHoldTheirInk_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("count");
    // The counts give varied digits to measure. 43203 seconds are 12 hours and 3 seconds, just
    // past noon, so that a locale with a marker for the half of the day writes it beside the
    // digits.
    QTest::newRow("number") << "lbl1" << "C" << 4079;
    QTest::newRow("number below zero") << "lbl1" << "C" << -38;
    QTest::newRow("clock line") << "lbl2" << "C" << 43203;
    QTest::newRow("clock line, Hangul marker first") << "lbl2" << "ko_KR" << 43203;
    QTest::newRow("clock line, right-to-left marker") << "lbl2" << "sd_PK" << 43203;
    QTest::newRow("clock line, Tamil marker first") << "lbl2" << "ta_IN" << 43203;
    QTest::newRow("clock line, Kannada marker") << "lbl2" << "kn_IN" << 43203;
}

// Each digit's rectangle, as a screen reader is told it, holds the digit's
// ink where the window shows it: no ink crosses its edges, and the digit
// has the side bearings of the label's own face, whatever script is beside it.
void TestAccessibility::characterRectsHoldTheirInk()
{
    QFETCH(QString, label);
    QFETCH(QString, locale);
    QFETCH(int, count);
    QVERIFY(setUpFormIn(QLocale(locale)));
    auto *shown = form->findChild<DisplayLabel *>(label);
    // Across the window, as in full screen, where the whole line shows.
    if (shown == form->lbl2)
        shown->setGeometry(0, shown->y(), form->width(), shown->height());
    form->setRemainingCount(count);
    form->tmr1Timer();
    // Lets the new geometry and texts take effect before the window's pixels are read.
    QCoreApplication::processEvents();

    const QImage pixels = windowPixels(*form);
    QAccessibleTextInterface *characters = interfaceOf(shown)->textInterface();
    const QString text = shown->text();
    int checked = 0;
    for (int offset = 0; offset < characters->characterCount(); ++offset) {
        // characterRect() answers in screen coordinates. Taking away the label's own screen
        // position makes the rectangle comparable with the label's area and with inkSpan().
        const QRect rect = characters->characterRect(offset).translated(-shown->mapToGlobal(QPoint()));
        // Signs, colons and markers are passed over, and so are digits that do not lie wholly
        // within the label, as their ink may be cut off.
        if (!text.at(offset).isDigit() || !shown->rect().contains(rect))
            continue;
        const InkSpan ink = inkSpan(pixels, shown->mapTo(form.get(), QPoint()), rect);
        const int left = ink.left;
        const int right = ink.right;
        const QString where = QStringLiteral("%1 of %2: ink %3..%4 in %5..%6")
                                  .arg(offset).arg(text).arg(left).arg(right).arg(rect.left()).arg(rect.right());
        QVERIFY2(right >= left && !ink.crossesEdge, qPrintable(where));
        // The tight rectangle is relative to the point where the glyph starts, so its left edge is
        // the side bearing. With a rectangle starting at column 40 and a bearing of 1.5, the ink
        // is expected at 41.5, and columns 40 to 43 pass.
        const QRectF glyph = QFontMetricsF(shown->font()).tightBoundingRect(text.mid(offset, 1));
        QVERIFY2(qAbs(left - (rect.left() + glyph.left())) <= 2 && qAbs(right - (rect.left() + glyph.right())) <= 2,
                 qPrintable(where));
        ++checked;
    }
    // Without this the test would pass when every character had been skipped.
    QVERIFY(checked > 0);
}

void TestAccessibility::countdownAnnouncesTicksAndEnd()
{
    // A countdown from 2 takes three Ticks, showing 2, 1 and 0.
    startCountdown(2);
    QList<Recorded> expected;
    for (const char *count : {"2", "1", "0"}) {
        // Both texts are read before the Tick, because the event has to name the text that was
        // replaced.
        const QString numberBefore = form->lbl1->text();
        const QString clockBefore = form->lbl2->text();
        // Asked before each Tick, the last included, so the alert cannot have come up while the
        // countdown was still running.
        QVERIFY(eventsOf(QAccessible::ObjectShow, form->timeUpAlert).isEmpty());
        form->tmr1Timer();
        QCOMPARE(form->lbl1->text(), count);
        // The clock line is expected ahead of the number: the order within a Tick is part of what
        // is checked.
        expected.append({form->lbl2, QAccessible::TextUpdated, clockBefore, form->lbl2->text()});
        expected.append({form->lbl1, QAccessible::TextUpdated, numberBefore, count});
    }

    const QList<Recorded> updates = eventsOf(QAccessible::TextUpdated);
    // Compared before the loop, which indexes both lists by the same position.
    QCOMPARE(updates.size(), expected.size());
    for (qsizetype i = 0; i < updates.size(); ++i) {
        QCOMPARE(updates[i].object, expected[i].object);
        QCOMPARE(updates[i].removed, expected[i].removed);
        QCOMPARE(updates[i].inserted, expected[i].inserted);
    }
    // One change of name for each of the three Ticks.
    QCOMPARE(eventsOf(QAccessible::NameChanged, form->lbl1).size(), 3);
    QCOMPARE(eventsOf(QAccessible::NameChanged, form->lbl2).size(), 3);
    // The shadow says the same again: it stays silent.
    for (const Recorded &entry : recorded)
        QVERIFY(entry.object != form->lbl5);

    // The last Tick shows the notification, after the number it shows, and
    // raises the alert that UI Automation passes on.
    QCOMPARE(eventsOf(QAccessible::ObjectShow, form->timeUpAlert).size(), 1);
    QCOMPARE(eventsOf(QAccessible::Alert, form->timeUpAlert).size(), 1);
    QAccessibleInterface *alert = interfaceOf(form->timeUpAlert);
    QCOMPARE(alert->role(), QAccessible::Notification);
    QCOMPARE(alert->text(QAccessible::Name), "时间到");
    QVERIFY(!alert->state().invisible);
    QCOMPARE(alert->parent(), interfaceOf(form.get()));
    // The alert takes up no room in the window, and yet its state above is not invisible:
    // assistive technology finds it, the eye does not.
    QVERIFY(form->timeUpAlert->size().isEmpty());

    // A new countdown takes it back.
    startCountdown(5);
    QVERIFY(interfaceOf(form->timeUpAlert)->state().invisible);
}

void TestAccessibility::panelAnnouncedWithoutMovingFocus_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("F3") << Qt::Key_F3;
    // Starting without a duration asks for the options, so F1 leads to the same panel as F3.
    QTest::newRow("F1 with nothing prepared") << Qt::Key_F1;
}

void TestAccessibility::panelAnnouncedWithoutMovingFocus()
{
    QFETCH(Qt::Key, key);
    // Kept to show below that the panel leaves the focus where it was.
    QWidget *focused = QApplication::focusWidget();
    // The key goes to the window's handle and not to a widget, so it takes the way of a real key
    // press through focus and shortcuts.
    QTest::keyClick(form->windowHandle(), key);
    QVERIFY(form->pnl2->isVisible());
    QCOMPARE(QApplication::focusWidget(), focused);
    QVERIFY(eventsOf(QAccessible::Focus).isEmpty());

    QCOMPARE(eventsOf(QAccessible::ObjectShow, form->optionsAlert).size(), 1);
    QAccessibleInterface *notification = interfaceOf(form->optionsAlert);
    QCOMPARE(notification->role(), QAccessible::Notification);
    QCOMPARE(notification->text(QAccessible::Name), "倒计时选项设定");
    QVERIFY(!notification->state().invisible);

    // Each showing of the panel is told again; hiding it takes it back.
    QTest::keyClick(form->windowHandle(), Qt::Key_F3);
    // The count is a total, as the list is not cleared in between: one showing from the row's key
    // and one from this F3, although the panel was already open.
    QCOMPARE(eventsOf(QAccessible::ObjectShow, form->optionsAlert).size(), 2);
    form->Button3->click();
    QVERIFY(notification->state().invisible);
}

void TestAccessibility::hidingPanelReturnsFocus_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("OK, Space") << "Button2" << Qt::Key_Space;
    QTest::newRow("OK, Return") << "Button2" << Qt::Key_Return;
    QTest::newRow("OK, keypad Enter") << "Button2" << Qt::Key_Enter;
    QTest::newRow("Cancel, Space") << "Button3" << Qt::Key_Space;
    QTest::newRow("Cancel, Return") << "Button3" << Qt::Key_Return;
}

void TestAccessibility::hidingPanelReturnsFocus()
{
    QFETCH(QString, button);
    QFETCH(Qt::Key, key);
    QTest::keyClick(form->windowHandle(), Qt::Key_F3);
    QVERIFY(form->pnl2->isVisible());
    auto *pressed = form->findChild<QPushButton *>(button);
    // Gives OK a preset to start. The same choice is made in the Cancel rows, where the timer must
    // stay off all the same.
    form->cbb1->setCurrentIndex(form->cbb1->findText(QStringLiteral("倒计时30秒")));
    pressed->setFocus();
    QCOMPARE(QApplication::focusWidget(), pressed);
    // Drops the events from opening the panel and focusing the button, so the counts below cover
    // the key press alone.
    recorded.clear();

    QTest::keyClick(pressed, key);
    QVERIFY(!form->pnl2->isVisible());
    // OK started the preset it was given.
    QCOMPARE(form->tmr1->isActive(), button == "Button2");
    QCOMPARE(QApplication::focusWidget(), form.get());
    QVERIFY(interfaceOf(form.get())->state().focused);
    // The two counts together say that there was a single focus event and that it was the
    // window's, with no stop at another control on the way.
    QCOMPARE(eventsOf(QAccessible::Focus).size(), 1);
    QCOMPARE(eventsOf(QAccessible::Focus, form.get()).size(), 1);

    // The window has the keyboard: its keys reach it through the platform.
    QTest::keyClick(form->windowHandle(), Qt::Key_F3);
    QVERIFY(form->pnl2->isVisible());
}

void TestAccessibility::listLabelledByPrompt()
{
    QTest::keyClick(form->windowHandle(), Qt::Key_F3);
    QAccessibleInterface *list = interfaceOf(form->cbb1);
    QAccessibleInterface *prompt = interfaceOf(form->lbl4);
    // The relation is asked for from both ends: the list names its prompt as label, and the prompt
    // names the list as what it labels. Each entry pairs an interface with the relation.
    const auto labels = list->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    // Comparing pointers works because Qt keeps one interface for each object and hands out the
    // same one again.
    QCOMPARE(labels.first().first, prompt);
    const auto labelled = prompt->relations(QAccessible::Labelled);
    QCOMPARE(labelled.size(), 1);
    QCOMPARE(labelled.first().first, list);
    QCOMPARE(list->text(QAccessible::Name), "请选择倒计时时间");
}

void TestAccessibility::inputFieldLabelledByPrompt()
{
    // Read while the box is open: its interfaces go with it.
    QString fieldName;
    QStringList labelNames;
    bool labelIsPrompt = false;
    // inputBox() returns only after the dialog has closed, so the reading is queued beforehand and
    // runs in the dialog's own event loop. The lambda may hold the locals by reference, as they
    // outlive that call.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // If no dialog is up, the results keep their empty values and the comparisons at the end
        // fail.
        if (!dialog)
            return;
        QAccessibleInterface *field = interfaceOf(dialog->findChild<QLineEdit *>(QStringLiteral("inputBoxEdit")));
        fieldName = field->text(QAccessible::Name);
        const auto labels = field->relations(QAccessible::Label);
        for (const auto &label : labels)
            labelNames << label.first->text(QAccessible::Name);
        labelIsPrompt = labels.size() == 1 && labels.first().first == interfaceOf(dialog->findChild<QLabel *>());
        // Closing the dialog ends its event loop and lets inputBox() return to the test.
        dialog->reject();
    });
    inputBox(QStringLiteral("自定义时间"), QStringLiteral("倒计时多少秒？"), form.get());

    QCOMPARE(labelNames, QStringList{"倒计时多少秒？"});
    QVERIFY(labelIsPrompt);
    QCOMPARE(fieldName, "倒计时多少秒？");
}

void TestAccessibility::inactiveTicksDoNoAccessibilityWork()
{
    // init() has switched accessibility on and built the form with it; the Ticks here are to run
    // as with no screen reader listening.
    setAccessibilityActive(false);
    // Sending an event asks for its object's interface; forgotten ones
    // would be asked of the factories again, where the spy sees them.
    const QObjectList watched{form.get(), form->lbl1, form->lbl2, form->lbl5, form->timeUpAlert};
    for (QObject *object : watched)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(interfaceOf(object)));
    // Emptied after the loop and before the spy goes in, so that only queries made during the
    // countdown are noted.
    queried.clear();
    QAccessible::installFactory(recordQuery);

    // A countdown from 1 ends with its second Tick, so the path that raises the alert is covered
    // too.
    startCountdown(1);
    form->tmr1Timer();
    form->tmr1Timer();
    // Taken out before the checks, so that nothing they do adds to the list.
    QAccessible::removeFactory(recordQuery);

    QVERIFY(!form->tmr1->isActive());
    QCOMPARE(form->lbl1->text(), "0");
    for (QObject *object : watched)
        QVERIFY2(!queried.contains(object), qPrintable(object->objectName()));
    QVERIFY(!form->timeUpAlert->isVisible());

    // The spy is able to see it: an event does ask for the interface.
    QAccessible::installFactory(recordQuery);
    // Accessibility is still off here, as it was during the Ticks. The probe shows that an empty
    // list above means no event was sent, and not that the spy was blind.
    QAccessibleEvent probe(form->lbl2, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&probe);
    QAccessible::removeFactory(recordQuery);
    QVERIFY(queried.contains(form->lbl2));
}

TAMBRISK_TEST_MAIN(TestAccessibility, setUpApplication)
#include "tst_accessibility.moc"
