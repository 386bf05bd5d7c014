// SPDX-License-Identifier: MIT
// The window keeps the display and the machine awake exactly while its
// countdown runs, through the execution state of the interface thread.
#include "Unit1.h"
#include "appsetup.h"
#include "displaylabel.h"
#include "executionstate_win.h"
#include "formfixture.h"

#include <QPushButton>

namespace {

struct Call
{
    EXECUTION_STATE state;
    DWORD thread;
    friend bool operator==(const Call &, const Call &) = default;
};

QList<Call> calls;

EXECUTION_STATE WINAPI recordCall(EXECUTION_STATE state)
{
    calls.append({state, GetCurrentThreadId()});
    return ES_CONTINUOUS;
}

char *toString(const Call &call)
{
    return QTest::toString(QStringLiteral("0x%1 on thread %2").arg(call.state, 0, 16).arg(call.thread));
}

} // namespace

class TestKeepAwakeWin : public QObject, private FormFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void heldWhileCountdownRuns_data();
    void heldWhileCountdownRuns();

private:
    QList<Call> held() const;
    QList<Call> heldAndReleased() const;

    DWORD m_interfaceThread = GetCurrentThreadId();
};

void TestKeepAwakeWin::initTestCase()
{
    executionStateSetter() = recordCall;
}

void TestKeepAwakeWin::init()
{
    QVERIFY(setUpForm());
    calls.clear();
}

void TestKeepAwakeWin::cleanup()
{
    tearDownForm();
}

// Set on the interface thread: the state is the setting thread's own, and
// a worker's would lapse when that thread ends.
QList<Call> TestKeepAwakeWin::held() const
{
    return {{ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED, m_interfaceThread}};
}

QList<Call> TestKeepAwakeWin::heldAndReleased() const
{
    return held() << Call{ES_CONTINUOUS, m_interfaceThread};
}

void TestKeepAwakeWin::heldWhileCountdownRuns_data()
{
    addEndingRows();
}

void TestKeepAwakeWin::heldWhileCountdownRuns()
{
    QFETCH(QString, ending);
    QVERIFY(calls.isEmpty());
    startCountdown(1);
    QCOMPARE(calls, held());
    // A restart while running asks for nothing more.
    form->Button1->click();
    form->tmr1Timer();
    QCOMPARE(calls, held());

    endCountdown(ending);
    QCOMPARE(calls, heldAndReleased());
}

TAMBRISK_TEST_MAIN(TestKeepAwakeWin, setUpApplication)
#include "tst_keepawake_win.moc"
