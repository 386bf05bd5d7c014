// SPDX-License-Identifier: MIT
#include "applicationtestmain.h"
#include "apperror.h"
#include "errorbox.h"
#include "guarded.h"
#include "messagewithperiod.h"

#include <QEvent>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

const QString title = QStringLiteral("Tambrisk软件 绿色免费版1.0.11.04");

// Handed to the test main at the end of the file. caughtFailureIsReported passes no title of its
// own and still expects this one on the box, so the title has to be set before the tests run.
void setUpTitle()
{
    Application::setTitle(title);
}

// Throws from its own handlers, as a failing window handler would.
class Failing : public QWidget
{
public:
    // Counts before it throws, so the first message reads "Failure 1" and the next "Failure 2".
    // The texts must differ, because a box already open with the same text is handed back instead
    // of a second one.
    void fail() { throw AppError(QStringLiteral("Failure %1").arg(++failures)); }
    int failures = 0;

protected:
    bool event(QEvent *event) override
    {
        // Other events still go to QWidget, so the widget otherwise behaves as usual.
        if (event->type() == QEvent::User)
            throw AppError(QStringLiteral("Event handler failed"));
        return QWidget::event(event);
    }
};

} // namespace

using Thrower = std::function<void()>;
// Lets QTest store a std::function in a data column and fetch it again, which goes through Qt's
// meta-type system.
Q_DECLARE_METATYPE(Thrower)

class TestErrorBox : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function and each data row. A box left open would spoil the next count
    // of visible boxes.
    void cleanup() { closeMessageBoxes(); }
    void period_data();
    void period();
    void boxLooksStandardAndReturnsAtOnce();
    void failureInSignalHandlerIsReported();
    void failureInEventHandlerReachesTheApplication();
    void caughtFailureIsReported_data();
    void caughtFailureIsReported();
    void repeatingTimerFailureKeepsTimerFiring();
    void sameFailureShowsOneBoxAtATime();
};

void TestErrorBox::period_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Disk full" << "Disk full.";
    QTest::newRow("digit") << "Error 5" << "Error 5.";
    QTest::newRow("Chinese character") << "无法打开文件" << "无法打开文件.";
    // The apostrophe, 0x27, comes before the period, 0x2E, just like the blank, '!' and ')' below,
    // which get nothing added. It is the exception: a quoted value at the end still gets its
    // period.
    QTest::newRow("quote sorts before the period") << "'abc' is not a valid integer value"
                                                  << "'abc' is not a valid integer value.";
    QTest::newRow("period") << "Done." << "Done.";
    QTest::newRow("blank") << "Trailing " << "Trailing ";
    QTest::newRow("exclamation mark") << "Stop!" << "Stop!";
    QTest::newRow("closing parenthesis") << "Failed (code 3)" << "Failed (code 3)";
    QTest::newRow("hyphen sorts before the period") << "a-" << "a-";
    // '-' is 0x2D and '/' is 0x2F, the direct neighbours of the period at 0x2E, so these two rows
    // pin the limit from both sides.
    QTest::newRow("slash sorts after the period") << "a/" << "a/.";
    QTest::newRow("empty") << "" << "";
}

void TestErrorBox::period()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(messageWithPeriod(message), shown);
}

void TestErrorBox::boxLooksStandardAndReturnsAtOnce()
{
    // The call has to come back while the box is still open. If it waited for an answer, the test
    // would hang here, as nobody presses OK.
    QMessageBox *box = showErrorBox(title, QStringLiteral("Disk full"));
    QVERIFY(box->isVisible());
    QCOMPARE(box->text(), "Disk full.");
    QCOMPARE(box->windowTitle(), title);
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->buttons().size(), 1);
    QCOMPARE(box->standardButton(box->buttons().first()), QMessageBox::Ok);
    QCOMPARE(box->windowModality(), Qt::ApplicationModal);
    QVERIFY(!box->parentWidget());
}

void TestErrorBox::failureInSignalHandlerIsReported()
{
    Failing failing;
    QPushButton button;
    // Qt does not support exceptions thrown through its signal delivery, so the handler is wrapped
    // and the failure has to end as a box inside the wrapper.
    connect(&button, &QPushButton::clicked, &failing, guarded(&failing, &Failing::fail));
    button.click();
    button.click();
    // Each failure opens its own box.
    QStringList texts;
    for (const QMessageBox *box : visibleMessageBoxes())
        texts << box->text();
    // Sorted so that the comparison does not depend on the order in which the boxes are listed.
    texts.sort();
    QCOMPARE(texts, (QStringList{"Failure 1.", "Failure 2."}));
}

void TestErrorBox::failureInEventHandlerReachesTheApplication()
{
    Failing failing;
    QEvent event(QEvent::User);
    // The event is delivered before sendEvent returns, so it may live on the stack. True means
    // that the exception did not come out of the call and that the event counts as handled.
    QVERIFY(QCoreApplication::sendEvent(&failing, &event));
    const QList<QMessageBox *> boxes = visibleMessageBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first()->text(), "Event handler failed.");
}

void TestErrorBox::caughtFailureIsReported_data()
{
    QTest::addColumn<Thrower>("thrower");
    QTest::addColumn<QString>("text");
    // An int has no message to show and derives from no exception class, so a fixed text stands
    // in.
    QTest::newRow("not an error of the program") << Thrower([] { throw 42; }) << "Unknown error.";
    // Pasted input may hold a NUL, and the text after it belongs to the message.
    const QString withNul = QStringLiteral("'5\u0000x' is not a valid integer value");
    // Passed on as a C string, the message would end after '5. The expected text keeps the NUL and
    // all that follows, plus the period added after the final "e".
    QTest::newRow("message with a NUL") << Thrower([withNul] { throw AppError(withNul); }) << withNul + u'.';
}

void TestErrorBox::caughtFailureIsReported()
{
    QFETCH(Thrower, thrower);
    QFETCH(QString, text);
    try {
        thrower();
    } catch (...) {
        // Must be called inside the catch block, since outside it there is no current exception to
        // report.
        Application::reportCurrentException();
    }
    const QList<QMessageBox *> boxes = visibleMessageBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first()->text(), text);
    QCOMPARE(boxes.first()->windowTitle(), title);
}

void TestErrorBox::repeatingTimerFailureKeepsTimerFiring()
{
    Failing failing;
    QTimer timer;
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, &failing, guarded(&failing, &Failing::fail));
    timer.start();
    // Waits in the event loop, where the 10 ms timer fires. A count of three shows that timeouts
    // kept coming after the handler had thrown twice.
    QTRY_VERIFY(failing.failures >= 3);
    QVERIFY(timer.isActive());
}

void TestErrorBox::sameFailureShowsOneBoxAtATime()
{
    QMessageBox *first = showErrorBox(title, QStringLiteral("No sound"));
    QCOMPARE(showErrorBox(title, QStringLiteral("No sound")), first);
    QVERIFY(showErrorBox(title, QStringLiteral("Other")) != first);
    QCOMPARE(visibleMessageBoxes().size(), 2);

    // Once closed, the same failure gets a box again.
    first->close();
    // Handles what closing the box has posted before the same text is asked for again. The old
    // pointer is not used after this.
    QCoreApplication::processEvents();
    QMessageBox *again = showErrorBox(title, QStringLiteral("No sound"));
    QVERIFY(again->isVisible());
    // The box for "Other" and the new one; the closed box no longer counts.
    QCOMPARE(visibleMessageBoxes().size(), 2);
}

TAMBRISK_TEST_MAIN(TestErrorBox, setUpTitle)
#include "tst_errorbox.moc"
