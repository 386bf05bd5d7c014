// SPDX-License-Identifier: MIT
#include "inputbox.h"
#include "offscreenscreens.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include <functional>

namespace {

// Runs the modal input box without a user and checks what it returns, how it looks and where it
// opens. inputBox() blocks until its dialog closes, so the tests pass a handler to runInputBox(),
// which runs inside the dialog's own event loop and types, clicks or inspects there; the returned
// string is compared afterwards. Checks that fail inside a handler leave only that handler, and
// the test function carries on after it. main() sets up two screens before the application exists,
// and the placement test relies on their names and positions.
enum class Answer { PressReturn, PressEnter, PressEscape, ClickOk, ClickCancel, Close };

// Matches the whole text exactly, so a button with a mnemonic such as "&OK" is not found; the
// result is then null.
QPushButton *button(QDialog *dialog, const QString &text)
{
    for (auto *candidate : dialog->findChildren<QPushButton *>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

// Runs inputBox() and hands its open dialog to `handle` once exec() has
// started; a dialog the handler leaves open is cancelled so a failing check
// cannot hang the test.
QString runInputBox(const std::function<void(QDialog *)> &handle, QWidget *parent = nullptr,
                    const QString &title = QStringLiteral("Custom time"),
                    const QString &prompt = QStringLiteral("Minutes:"))
{
    // The zero timer cannot fire until an event loop runs, which here is the dialog's. Capturing
    // `handle` by reference works because this function is still waiting in inputBox() at that
    // point.
    QTimer::singleShot(0, [&handle] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        handle(dialog);
        // Reached even when a check inside `handle` fails, since such a check returns from
        // `handle` alone.
        if (dialog->isVisible())
            dialog->reject();
    });
    return inputBox(title, prompt, parent);
}

// Keys go to the edit rather than the dialog, so Return, Enter and Escape take the path they take
// while a user is typing: the edit passes them up and the dialog acts on them.
void answer(QDialog *dialog, Answer how)
{
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("inputBoxEdit"));
    switch (how) {
    case Answer::PressReturn: QTest::keyClick(edit, Qt::Key_Return); break;
    case Answer::PressEnter: QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier); break;
    case Answer::PressEscape: QTest::keyClick(edit, Qt::Key_Escape); break;
    case Answer::ClickOk: QTest::mouseClick(button(dialog, "OK"), Qt::LeftButton); break;
    case Answer::ClickCancel: QTest::mouseClick(button(dialog, "Cancel"), Qt::LeftButton); break;
    case Answer::Close: dialog->close(); break;
    }
}

// Translates every text, so that any text still in English was not
// looked up in the translations.
class EverythingTranslator : public QTranslator
{
public:
    QString translate(const char *, const char *, const char *, int) const override
    {
        return QStringLiteral("translated");
    }
    // A translator with no file loaded counts as empty by default, and installTranslator() reports
    // failure for an empty one.
    bool isEmpty() const override { return false; }
};

} // namespace

// Lets the enum be stored in a test data column and read back with QFETCH.
Q_DECLARE_METATYPE(Answer)

class TestInputBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void returnsTextOnlyWhenAccepted_data();
    void returnsTextOnlyWhenAccepted();
    void refusesCharactersBeyondTheLimit();
    void showsTitlePromptAndButtons();
    void keepsButtonTextsUntranslated();
    void isModalFixedAndCentred_data();
    void isModalFixedAndCentred();
    void leavesTheOwnersControlsInItsWindow();
};

// Runs before the other tests, which are skipped if it fails: the placement rows name these
// screens and need "first" to be the primary one.
void TestInputBox::initTestCase()
{
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QCOMPARE(QGuiApplication::primaryScreen()->name(), QStringLiteral("first"));
}

void TestInputBox::returnsTextOnlyWhenAccepted_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Answer>("how");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Return") << "25" << Answer::PressReturn << "25";
    QTest::newRow("keypad Enter") << "1:30" << Answer::PressEnter << "1:30";
    QTest::newRow("OK button") << "abc 7" << Answer::ClickOk << "abc 7";
    // Accepting an empty edit gives the same empty string as cancelling, so the result alone does
    // not tell the two apart.
    QTest::newRow("nothing typed, Return") << "" << Answer::PressReturn << "";
    QTest::newRow("Escape") << "25" << Answer::PressEscape << "";
    QTest::newRow("Cancel button") << "25" << Answer::ClickCancel << "";
    QTest::newRow("closed") << "25" << Answer::Close << "";
}

void TestInputBox::returnsTextOnlyWhenAccepted()
{
    QFETCH(QString, typed);
    QFETCH(Answer, how);
    QFETCH(QString, expected);

    const QString result = runInputBox([&](QDialog *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("inputBoxEdit"));
        QVERIFY(edit);
        // The edit must get the focus by itself when the box opens, without a click; the wait
        // allows for the window's activation.
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        QTest::keyClicks(edit, typed);
        answer(dialog, how);
        // Shows that the answer itself closed the box. Without this, the rows expecting an empty
        // text would also pass if the key or click did nothing, because runInputBox() would reject
        // the open dialog.
        QVERIFY(!dialog->isVisible());
    });

    QCOMPARE(result, expected);
}

void TestInputBox::refusesCharactersBeyondTheLimit()
{
    const QString allowed(255, u'a');

    const QString result = runInputBox([&](QDialog *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("inputBoxEdit"));
        QVERIFY(edit);
        // 256 characters are typed into a limit of 255. The last one differs, so the result shows
        // that it was dropped and did not replace an earlier one.
        QTest::keyClicks(edit, allowed + u'b');
        QTest::keyClick(edit, Qt::Key_Return);
    });

    QCOMPARE(result, allowed);
}

void TestInputBox::showsTitlePromptAndButtons()
{
    runInputBox(
            [](QDialog *dialog) {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Tambrisk"));
                auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("inputBoxEdit"));
                auto *label = dialog->findChild<QLabel *>();
                QVERIFY(edit);
                QVERIFY(label);
                // text() gives back the tags whichever way the label draws them, so this cannot
                // show the format; the width below can, as hidden tags would make the label
                // narrower.
                QCOMPARE(label->text(), QStringLiteral("Start after <b>how many</b> minutes?"));
                // Shown as typed, not as rich text.
                QVERIFY(label->sizeHint().width()
                        >= label->fontMetrics().horizontalAdvance(label->text()));
                QVERIFY(label->geometry().bottom() < edit->geometry().top());
                QCOMPARE(edit->text(), QString());

                QCOMPARE(dialog->findChildren<QPushButton *>().size(), 2);
                QPushButton *ok = button(dialog, QStringLiteral("OK"));
                QVERIFY(ok);
                // The default button is the one Return presses while the edit has the focus.
                QVERIFY(ok->isDefault());
                QVERIFY(button(dialog, QStringLiteral("Cancel")));
            },
            nullptr, QStringLiteral("Tambrisk"), QStringLiteral("Start after <b>how many</b> minutes?"));
}

void TestInputBox::keepsButtonTextsUntranslated()
{
    EverythingTranslator translator;
    QCoreApplication::installTranslator(&translator);

    runInputBox([](QDialog *dialog) {
        QStringList texts;
        for (const auto *candidate : dialog->findChildren<QPushButton *>())
            texts << candidate->text();
        // Sorted so that the comparison does not depend on the order in which the buttons were
        // created.
        texts.sort();
        QCOMPARE(texts, QStringList({ "Cancel", "OK" }));
    });
    // Reached even if the comparison in the handler fails, so the later tests run without this
    // translator.
    QCoreApplication::removeTranslator(&translator);
}

void TestInputBox::isModalFixedAndCentred_data()
{
    QTest::addColumn<QRect>("parentGeometry");
    QTest::addColumn<QString>("screenName");

    // An invalid rectangle stands for no parent at all.
    QTest::newRow("no parent") << QRect() << "first";
    QTest::newRow("parent in a corner") << QRect(0, 0, 200, 150) << "first";
    // The second screen starts at x = 800, so a parent from 900 to 1099 lies wholly on it.
    QTest::newRow("parent on the second screen") << QRect(900, 50, 200, 150) << "second";
}

void TestInputBox::isModalFixedAndCentred()
{
    QFETCH(QRect, parentGeometry);
    QFETCH(QString, screenName);

    QWidget parent;
    if (parentGeometry.isValid()) {
        parent.setGeometry(parentGeometry);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // Makes sure the platform put the parent where the row says before the box is judged by
        // it.
        QCOMPARE(parent.screen()->name(), screenName);
    }

    runInputBox(
            [&](QDialog *dialog) {
                QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);

                const QSize size = dialog->size();
                QCOMPARE(dialog->minimumSize(), size);
                QCOMPARE(dialog->maximumSize(), size);
                // With minimum and maximum both equal to the size, a resize request is clamped
                // back to it.
                dialog->resize(size + QSize(100, 100));
                QCOMPARE(dialog->size(), size);

                QCOMPARE(dialog->screen()->name(), screenName);
                const QRect screen = dialog->screen()->geometry();
                const QRect outer = dialog->frameGeometry();
                // Where the box is as the platform has it, not only as the
                // widget holds it.
                QCOMPARE(dialog->windowHandle()->frameGeometry(), outer);
                const QMargins gaps(outer.left() - screen.left(), outer.top() - screen.top(),
                                    screen.right() - outer.right(), screen.bottom() - outer.bottom());
                // An odd remainder cannot be split evenly, hence the tolerance of 1. A box 301
                // wide on the 800 wide screen leaves 499 pixels: gaps of 249 and 250.
                QVERIFY2(qAbs(gaps.left() - gaps.right()) <= 1 && qAbs(gaps.top() - gaps.bottom()) <= 1,
                         qPrintable(QStringLiteral("gaps left %1, top %2, right %3, bottom %4")
                                            .arg(gaps.left()).arg(gaps.top())
                                            .arg(gaps.right()).arg(gaps.bottom())));
            },
            parentGeometry.isValid() ? &parent : nullptr);
}

// Controls with windows of their own are flushed apart from their window,
// which Wayland's backing store cannot do: what they paint never shows.
void TestInputBox::leavesTheOwnersControlsInItsWindow()
{
    QWidget owner;
    owner.resize(300, 200);
    auto *control = new QLabel(QStringLiteral("0379"), &owner);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));

    runInputBox(
            [&](QDialog *dialog) {
                QVERIFY(dialog->windowHandle());
                // windowHandle() is null for a child drawn as part of its window. It is checked
                // both while the box is open and after it has closed, to cover either moment.
                QVERIFY(!control->windowHandle());
            },
            &owner);
    QVERIFY(!control->windowHandle());
}

// Two offscreen screens of different sizes side by side, so that the
// parent's screen can differ from the primary one. The offscreen platform
// adds them in the order of their names.
int main(int argc, char *argv[])
{
    // Must come before the QApplication, whose constructor loads the platform plugin and with it
    // the screens.
    if (!useOffscreenScreens({{QStringLiteral("first"), QRect(0, 0, 800, 600)},
                              {QStringLiteral("second"), QRect(800, 0, 1024, 768)}}))
        return EXIT_FAILURE;

    QApplication application(argc, argv);
    TestInputBox test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_inputbox.moc"
