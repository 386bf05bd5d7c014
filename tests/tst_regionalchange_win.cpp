// SPDX-License-Identifier: MIT
// Windows announces changed regional settings by broadcasting a message to
// every top-level window; each of the program's windows hears of it once.
// Only the windows platform has real windows to broadcast to.
#include "regionalsettings.h"

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

#include <windows.h>

namespace {

class LocaleChangeCounter : public QWidget
{
public:
    int changes = 0;

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::LocaleChange)
            ++changes;
        QWidget::changeEvent(event);
    }
};

} // namespace

class TestRegionalChangeWin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void eachWindowHearsOnce_data();
    void eachWindowHearsOnce();

private:
    LocaleChangeCounter m_first;
    LocaleChangeCounter m_second;
};

void TestRegionalChangeWin::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), "windows");
    forwardRegionalSettingsChanges(*qApp);
    m_first.show();
    m_second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_first) && QTest::qWaitForWindowExposed(&m_second));
}

void TestRegionalChangeWin::init()
{
    QCoreApplication::processEvents();
    m_first.changes = m_second.changes = 0;
}

void TestRegionalChangeWin::eachWindowHearsOnce_data()
{
    // The areas whose change each broadcast announces.
    QTest::addColumn<QStringList>("areas");
    QTest::addColumn<int>("expected");
    QTest::newRow("regional settings") << QStringList{"intl"} << 1;
    QTest::newRow("two broadcasts in a row") << QStringList{"intl", "intl"} << 1;
    QTest::newRow("another area") << QStringList{"Environment"} << 0;
    QTest::newRow("another area, then regional settings") << QStringList{"Environment", "intl"} << 1;
}

void TestRegionalChangeWin::eachWindowHearsOnce()
{
    QFETCH(QStringList, areas);
    QFETCH(int, expected);
    // A broadcast, as it reaches each window; sent to the test's own
    // windows alone, not to every window on the desktop.
    for (const QString &area : areas) {
        for (QWidget *window : {&m_first, &m_second})
            SendMessageW(HWND(window->winId()), WM_SETTINGCHANGE, 0, LPARAM(area.utf16()));
    }
    // The announcement is queued behind the broadcast.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(m_first.changes, expected);
    QCOMPARE(m_second.changes, expected);
}

QTEST_MAIN(TestRegionalChangeWin)
#include "tst_regionalchange_win.moc"
