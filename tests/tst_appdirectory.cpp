// SPDX-License-Identifier: MIT
#include "appdirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

// Checks that a folder path ends in exactly one separator and that applicationDirectory() names
// the folder of the running program. The rows pass through directoryWithSeparator() and are
// compared in native notation, so the same table serves systems with either kind of slash.
class TestAppDirectory : public QObject
{
    Q_OBJECT

private slots:
    void keepsOneTrailingSeparator_data();
    void keepsOneTrailingSeparator();
    void namesTheProgramsFolder();
};

// Both columns in Qt's notation; the expected text is compared in the
// system's own.
void TestAppDirectory::keepsOneTrailingSeparator_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("expected");

    QTest::newRow("folder") << "/usr/lib/tambrisk" << "/usr/lib/tambrisk/";
    QTest::newRow("folder with blank") << "C:/Program Files/Tambrisk" << "C:/Program Files/Tambrisk/";
    // A root already ends in its separator, so it must come back unchanged, not as "//".
    QTest::newRow("root") << "/" << "/";
    QTest::newRow("drive root") << "X:/" << "X:/";
    QTest::newRow("network share") << "//server/share" << "//server/share/";
}

void TestAppDirectory::keepsOneTrailingSeparator()
{
    QFETCH(QString, directory);
    QFETCH(QString, expected);
    QCOMPARE(directoryWithSeparator(directory), QDir::toNativeSeparators(expected));
}

void TestAppDirectory::namesTheProgramsFolder()
{
    const QString directory = applicationDirectory();
    QVERIFY(directory.endsWith(QDir::separator()));
    // canonicalPath() drops the trailing separator and resolves symbolic links, so two spellings
    // of one folder compare equal.
    QCOMPARE(QDir(directory).canonicalPath(), QDir(QCoreApplication::applicationDirPath()).canonicalPath());
}

QTEST_GUILESS_MAIN(TestAppDirectory)
#include "tst_appdirectory.moc"
