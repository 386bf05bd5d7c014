// SPDX-License-Identifier: MIT
// Where a text is cut into its runs of digits and the rest, written as the
// runs of digits in [brackets] and the others in {braces}.
#include "digitruns.h"

#include <QTest>

class TestDigitRuns : public QObject
{
    Q_OBJECT

private slots:
    void runs_data();
    void runs();
};

void TestDigitRuns::runs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("runs");
    QTest::newRow("digits alone") << "0:00:00" << "[0:00:00]";
    QTest::newRow("marker after, with the space between")
        << "12:00:03 \u0C85\u0CAA\u0CB0\u0CBE\u0CB9\u0CCD\u0CA8" << "[12:00:03 ]{\u0C85\u0CAA\u0CB0\u0CBE\u0CB9\u0CCD\u0CA8}";
    QTest::newRow("marker first") << "\uC624\uD6C4 12:00:03" << "{\uC624\uD6C4}[ 12:00:03]";
    // Punctuation and spaces without a digit stay in the words they join.
    QTest::newRow("dotted marker") << "12:00:03 \u0A2C\u0A3E.\u0A26\u0A41." << "[12:00:03 ]{\u0A2C\u0A3E.\u0A26\u0A41.}";
    QTest::newRow("marker of two words") << "11:59:59 \u0635\u0628\u062D\u060C \u0645\u0646" << "[11:59:59 ]{\u0635\u0628\u062D\u060C \u0645\u0646}";
    // A combining mark keeps the character it marks.
    QTest::newRow("mark on a digit") << "12:00:0\u0303 x" << "[12:00:]{0\u0303 x}";
    QTest::newRow("mark on a space") << "1 \u0301" << "[1]{ \u0301}";
    QTest::newRow("beyond the plane") << "1 \U00020B9F" << "[1 ]{\U00020B9F}";
    QTest::newRow("empty") << "" << "";
}

void TestDigitRuns::runs()
{
    QFETCH(QString, text);
    QFETCH(QString, runs);
    QString written;
    for (const TextRun &run : digitRuns(text)) {
        const QString part = text.mid(run.start, run.length);
        written += run.digits ? u'[' + part + u']' : u'{' + part + u'}';
    }
    QCOMPARE(written, runs);
}

QTEST_APPLESS_MAIN(TestDigitRuns)
#include "tst_digitruns.moc"
