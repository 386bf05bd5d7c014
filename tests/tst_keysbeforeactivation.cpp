// SPDX-License-Identifier: MIT
// Keys that reach the window before Qt takes it as active, as on Wayland
// when the compositor's "activated" is applied after the keys that came
// with the keyboard.
#include "keysbeforeactivation.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>

class TestKeysBeforeActivation : public QObject
{
    Q_OBJECT

private slots:
    void keyTriggersItsActionOnce_data();
    void keyTriggersItsActionOnce();
};

void TestKeysBeforeActivation::keyTriggersItsActionOnce_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("triggered");
    QTest::newRow("before activation") << false << int(Qt::Key_F4) << false << true << 1;
    QTest::newRow("a repeat, before activation") << false << int(Qt::Key_F4) << true << true << 0;
    QTest::newRow("disabled, before activation") << false << int(Qt::Key_F4) << false << false << 0;
    QTest::newRow("another key, before activation") << false << int(Qt::Key_F6) << false << true << 0;
    QTest::newRow("active") << true << int(Qt::Key_F4) << false << true << 1;
}

void TestKeysBeforeActivation::keyTriggersItsActionOnce()
{
    QFETCH(bool, active);
    QFETCH(int, key);
    QFETCH(bool, repeat);
    QFETCH(bool, enabled);
    QFETCH(int, triggered);
    QWidget window;
    auto *action = new QAction(&window);
    action->setShortcut(Qt::Key_F4);
    action->setAutoRepeat(false);
    action->setEnabled(enabled);
    window.addAction(action);
    new KeysBeforeActivation(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Another window is active, as the one before the compositor's
    // "activated" was.
    QWidget other;
    other.show();
    QWidget *activated = active ? &window : &other;
    activated->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(activated));
    QSignalSpy triggers(action, &QAction::triggered);
    // Through the window system's path, as the compositor's key comes.
    QTest::simulateEvent(window.windowHandle(), true, key, Qt::NoModifier, QString(), repeat);
    QTest::simulateEvent(window.windowHandle(), false, key, Qt::NoModifier, QString(), false);
    QCOMPARE(triggers.count(), triggered);
}

QTEST_MAIN(TestKeysBeforeActivation)
#include "tst_keysbeforeactivation.moc"
