// SPDX-License-Identifier: MIT
#include "cueschedule.h"

#include <QTest>

// Checks how many of a 256-frame pass's frames come before a cue's due time, from a table of times
// in nanoseconds and sample rates; the count is rounded down and kept within 0 to 256.
class TestCueSchedule : public QObject
{
    Q_OBJECT

private slots:
    void placesCueInPass_data();
    void placesCueInPass();
};

void TestCueSchedule::placesCueInPass_data()
{
    QTest::addColumn<qint64>("dueNs");
    QTest::addColumn<qint64>("passNs");
    QTest::addColumn<int>("rate");
    QTest::addColumn<qsizetype>("expected");

    constexpr qint64 pass = 5'000'000'000;
    QTest::newRow("due before the pass: at once") << pass - 3'000'000 << pass << 48000 << qsizetype(0);
    QTest::newRow("due as the pass is handed over") << pass << pass << 48000 << qsizetype(0);
    QTest::newRow("2 ms into the pass") << pass + 2'000'000 << pass << 48000 << qsizetype(96);
    QTest::newRow("at another rate") << pass + 2'000'000 << pass << 44100 << qsizetype(88);
    // 10'417 ns at 48000 is 0.500016 frames, just over half, so rounding to nearest would give 1
    // and start the cue late.
    QTest::newRow("half a frame in: never after its time") << pass + 10'417 << pass << 48000 << qsizetype(0);
    QTest::newRow("just short of the next frame") << pass + 41'666 << pass << 48000 << qsizetype(1);
    QTest::newRow("the pass's last frame") << pass + 5'312'500 << pass << 48000 << qsizetype(255);
    QTest::newRow("due after the pass: all silence") << pass + 5'333'334 << pass << 48000 << qsizetype(256);
    // 9e14 ns times 768000 is about 6.9e20, beyond qint64's 9.2e18, so multiplying before limiting
    // the wait would overflow.
    QTest::newRow("due days later") << pass + 900'000'000'000'000 << pass << 768000 << qsizetype(256);
}

void TestCueSchedule::placesCueInPass()
{
    QFETCH(qint64, dueNs);
    QFETCH(qint64, passNs);
    QFETCH(int, rate);
    QFETCH(qsizetype, expected);
    // The pass length is fixed at 256 here, so the rows' 255 and 256 depend on it.
    QCOMPARE(CueSchedule::framesBeforeDue(dueNs, passNs, rate, 256), expected);
}

QTEST_APPLESS_MAIN(TestCueSchedule)
#include "tst_cueschedule.moc"
