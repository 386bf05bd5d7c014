// SPDX-License-Identifier: MIT
// The clock line under Windows regional settings, written into the
// registry and read by a fresh process, as the program reads them when it
// starts.
#include "clocktext.h"
#include "regionalsettings.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include <cstdio>

namespace {

const QString international = QStringLiteral(R"(HKEY_CURRENT_USER\Control Panel\International)");
// Position links three lists: m_saved is filled in this order, and each data row lists its five
// values in it. Adding or moving a name means changing every row as well.
const QStringList settingNames{"sTimeFormat", "sShortTime", "sTime", "s1159", "s2359"};
// The one argument that makes this executable print the clock lines and exit instead of running
// the tests.
const char childMode[] = "--clock-lines";

// 1:02:03 in the morning and 1:45:30 in the afternoon.
QByteArray clockLines()
{
    // 3723 is 1 × 3600 + 2 × 60 + 3, and 49530 is 13 × 3600 + 45 × 60 + 30. The pair covers one
    // single-digit hour and one hour past noon, so padding and the day markers both show.
    const TimeFormat format = regionalTimeFormat();
    return (clockText(3723, format) + u'|' + clockText(49530, format)).toUtf8();
}

} // namespace

class TestRegionalWin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void clockLine_data();
    void clockLine();

private:
    // The user's own values from before the first row, one for each of settingNames; an invalid
    // entry stands for a value that was not in the registry.
    QVariantList m_saved;
};

void TestRegionalWin::initTestCase()
{
    QSettings settings(international, QSettings::NativeFormat);
    for (const QString &name : settingNames)
        m_saved << settings.value(name);
}

void TestRegionalWin::cleanupTestCase()
{
    QSettings settings(international, QSettings::NativeFormat);
    for (qsizetype i = 0; i < settingNames.size(); ++i) {
        // A value that did not exist before is removed again, since writing anything would leave
        // an entry the user never had.
        if (m_saved[i].isValid())
            settings.setValue(settingNames[i], m_saved[i]);
        else
            settings.remove(settingNames[i]);
    }
}

// Each row: the long and short time formats, the time separator, the
// morning and afternoon texts as Windows keeps them, and the clock line.
void TestRegionalWin::clockLine_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("expected");

    QTest::newRow("24-hour") << QStringList{"H:mm:ss", "H:mm", ":", "AM", "PM"} << "1:02:03|13:45:30";
    QTest::newRow("leading zero, dot") << QStringList{"HH.mm.ss", "HH.mm", ".", "AM", "PM"} << "01.02.03|13.45.30";
    QTest::newRow("12-hour, marker after the seconds")
            << QStringList{"h:mm:ss tt", "h:mm tt", ":", "AM", "PM"} << "1:02:03 AM|1:45:30 PM";
    QTest::newRow("12-hour, marker before the hours")
            << QStringList{"tt h:mm:ss", "tt h:mm", ":", "上午", "下午"} << "上午 1:02:03|下午 1:45:30";
    QTest::newRow("12-hour, leading zero, marker before")
            << QStringList{"tt hh:mm:ss", "tt hh:mm", ":", "오전", "오후"} << "오전 01:02:03|오후 01:45:30";
    // Only the first character of the separator ".:" is expected in the clock line.
    QTest::newRow("separator of several characters")
            << QStringList{"H.:mm.:ss", "H.:mm", ".:", "AM", "PM"} << "1.02.03|13.45.30";
}

void TestRegionalWin::clockLine()
{
    QFETCH(QStringList, settings);
    QFETCH(QString, expected);
    {
        // The block ends before the child starts: the destructor of QSettings writes out what is
        // pending, and the child must find all five values in the registry.
        QSettings registry(international, QSettings::NativeFormat);
        for (qsizetype i = 0; i < settingNames.size(); ++i)
            registry.setValue(settingNames[i], settings[i]);
    }
    QProcess child;
    // The test runs its own executable again, because a fresh process cannot hold settings read
    // for an earlier row.
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(childMode)});
    // This also fails when the child could not start at all, which is why the process's error text
    // is shown.
    QVERIFY2(child.waitForFinished(30'000), qPrintable(child.errorString()));
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()), expected);
}

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], childMode) == 0) {
        const QByteArray lines = clockLines();
        // No line break is written, so the parent can compare the output as it is. A short write
        // gives exit code 1, which the parent checks before the text.
        return std::fwrite(lines.constData(), 1, size_t(lines.size()), stdout) == size_t(lines.size()) ? 0 : 1;
    }
    TestRegionalWin test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_regional_win.moc"
