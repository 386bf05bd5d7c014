// SPDX-License-Identifier: MIT
// A held key's repeats that X11 sends as a release and a press of the same
// time, seen only after Qt has taken the release as the key's end.
#include "latekeyrepeats.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <utility>

using KeyTimes = QList<std::pair<ulong, ulong>>;

class TestLateKeyRepeats : public QObject
{
    Q_OBJECT

private slots:
    void triggersOncePerPress_data();
    void triggersOncePerPress();
};

void TestLateKeyRepeats::triggersOncePerPress_data()
{
    QTest::addColumn<KeyTimes>("pressesAndReleases");
    QTest::addColumn<int>("triggered");
    // Times in milliseconds of the X server, as xev shows a held key.
    QTest::newRow("held") << KeyTimes{{1000, 1500}, {1500, 1540}, {1540, 1580}, {1580, 1591}} << 1;
    QTest::newRow("pressed twice") << KeyTimes{{1000, 1080}, {1200, 1270}} << 2;
    QTest::newRow("pressed again a millisecond after") << KeyTimes{{1000, 1006}, {1007, 1013}} << 2;
    QTest::newRow("held, then pressed") << KeyTimes{{1000, 1500}, {1500, 1512}, {1700, 1760}} << 2;
}

void TestLateKeyRepeats::triggersOncePerPress()
{
    QFETCH(KeyTimes, pressesAndReleases);
    QFETCH(int, triggered);
    QWidget window;
    auto *action = new QAction(&window);
    action->setShortcut(Qt::Key_F4);
    action->setAutoRepeat(false);
    window.addAction(action);
    new LateKeyRepeats(action);
    window.show();
    // No window manager hands the focus over on the virtual screen.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy triggers(action, &QAction::triggered);
    for (const auto &[pressedAt, releasedAt] : pressesAndReleases) {
        qt_sendShortcutOverrideEvent(&window, pressedAt, Qt::Key_F4, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F4, Qt::NoModifier);
        release.setTimestamp(releasedAt);
        QCoreApplication::sendEvent(&window, &release);
    }
    QCOMPARE(triggers.count(), triggered);
}

QTEST_MAIN(TestLateKeyRepeats)
#include "tst_latekeyrepeats.moc"
