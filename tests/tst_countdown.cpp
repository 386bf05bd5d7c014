// SPDX-License-Identifier: MIT
#include "clocktext.h"
#include "countdown.h"

#include <QTest>

// Lets QTest keep a SoundMode in a data column and QFETCH take it out again.
Q_DECLARE_METATYPE(SoundMode)

namespace {

// Holds what the real window keeps on its controls, and counts the
// requests for the options panel and the times the timer is switched on.
class FakeWindow : public CountdownWindow
{
public:
    int remainingCount() const override { return count; }
    void setRemainingCount(int value) override { count = value; }
    QString chosenDuration() const override { return duration; }
    QString largeNumber() const override { return large; }
    void setLargeNumber(const QString &text) override { large = text; }
    void setShadowNumber(const QString &text) override { shadow = text; }
    void setClockLine(const QString &text) override { clock = text; }
    bool isTimerOn() const override { return timerOn; }
    void setTimerOn(bool on) override
    {
        // Counts each request to switch on, also when the timer is on already, so that a needless
        // restart during a run would show.
        timerStarts += on ? 1 : 0;
        timerOn = on;
    }
    void setKeepScreenAwake(bool awake) override { screenAwake = awake; }
    void withdrawEndAnnouncement() override { ++endWithdrawn; }
    void invokeOptions() override { ++optionsShown; }
    SoundMode soundMode() const override { return mode; }
    // Puts the large number of that moment before the cue's name, so the expected lists also fix
    // that the number is set before its cue plays.
    void playCue(const QString &fileName) override { played << large + u':' + fileName; }

    int count = -1;
    QString duration;
    QString large = QStringLiteral("0379");
    QString shadow = QStringLiteral("0379");
    QString clock = QStringLiteral("0:00:00");
    bool timerOn = false;
    int timerStarts = 0;
    bool screenAwake = false;
    int endWithdrawn = 0;
    int optionsShown = 0;
    SoundMode mode = SoundMode::LastTenSeconds;
    QStringList played;   // "shown number:cue file"
};

void runToEnd(FakeWindow &window)
{
    Countdown::start(window);
    // The guard ends the loop if the timer is never switched off. The longest run here, from 30,
    // needs 31 Ticks.
    for (int guard = 0; window.timerOn && guard < 100; ++guard)
        Countdown::tick(window, TimeFormat());
}

// The plays expected while the numbers from..to (downwards) are shown.
QStringList plays(int from, int to, const QString &cue)
{
    QStringList result;
    // Both ends are included: from 10 to 0 makes eleven entries. If from is below to, the list is
    // empty.
    for (int shown = from; shown >= to; --shown)
        result << QString::number(shown) + u':' + cue;
    return result;
}

const TimeFormat usual;

} // namespace

class TestCountdown : public QObject
{
    Q_OBJECT

private slots:
    void startWithNothingPrepared();
    void fullCountdownShowsEveryNumberAndFinishes();
    void zeroDurationTicksOnce();
    void negativeDuration_data();
    void negativeDuration();
    void startDuringRunReloadsDuration();
    void screenAwakeWhileTimerRuns_data();
    void screenAwakeWhileTimerRuns();
    void stopForgetsCountButNotDuration();
    void countBelowZeroWrapsInsteadOfOverflowing();
    void cueSequence_data();
    void cueSequence();
    void modeSwitchCountsFromNextTick();
    void cuesBelowZero();
    void tickOutcome_data();
    void tickOutcome();
    void firstCueOfStart_data();
    void firstCueOfStart();
};

void TestCountdown::startWithNothingPrepared()
{
    FakeWindow window;
    Countdown::start(window);
    // With an empty duration Start asks for the options once and leaves timer, count and number as
    // they were.
    QCOMPARE(window.optionsShown, 1);
    QVERIFY(!window.timerOn);
    QCOMPARE(window.count, -1);
    QCOMPARE(window.large, "0379");
}

void TestCountdown::fullCountdownShowsEveryNumberAndFinishes()
{
    FakeWindow window;
    window.duration = QStringLiteral("30");
    Countdown::start(window);
    QVERIFY(window.timerOn);
    QCOMPARE(window.count, 30);

    // Thirty seconds take 31 Ticks, since 30 and 0 are both shown. The timer has to be on before
    // each of them and off after the one that shows 0.
    for (int shown = 30; shown >= 0; --shown) {
        QVERIFY2(window.timerOn, qPrintable(QString::number(shown)));
        Countdown::tick(window, usual);
        QCOMPARE(window.large, QString::number(shown));
        QCOMPARE(window.shadow, window.large);
        // Pads the seconds to two digits, so that 5 reads 0:00:05.
        QCOMPARE(window.clock, QStringLiteral("0:00:%1").arg(shown, 2, 10, QLatin1Char('0')));
    }
    QVERIFY(!window.timerOn);
    // The end puts the count back to -1, the value that Stop leaves too.
    QCOMPARE(window.count, -1);
    QCOMPARE(window.large, "0");
    QCOMPARE(window.clock, "0:00:00");

    // The same duration runs again.
    Countdown::start(window);
    QVERIFY(window.timerOn);
    QCOMPARE(window.count, 30);
    // Neither of the two starts asked for the options: the duration survives the end of a
    // countdown.
    QCOMPARE(window.optionsShown, 0);
}

void TestCountdown::zeroDurationTicksOnce()
{
    FakeWindow window;
    // Zero is a prepared duration, unlike an empty one: the timer goes on, a single Tick shows 0,
    // and that Tick ends the countdown.
    window.duration = QStringLiteral("0");
    Countdown::start(window);
    QVERIFY(window.timerOn);
    Countdown::tick(window, usual);
    QCOMPARE(window.large, "0");
    QVERIFY(!window.timerOn);
    QCOMPARE(window.count, -1);
}

void TestCountdown::negativeDuration_data()
{
    QTest::addColumn<bool>("running");
    QTest::newRow("idle") << false;
    QTest::newRow("during a run") << true;
}

void TestCountdown::negativeDuration()
{
    QFETCH(bool, running);
    FakeWindow window;
    // The state is set directly, so that Start meets a running timer with 12 seconds left without
    // an earlier start.
    window.timerOn = running;
    window.count = running ? 12 : -1;
    window.duration = QStringLiteral("-5");

    Countdown::start(window);
    QCOMPARE(window.optionsShown, 1);
    // The negative duration becomes the count even though the options are asked for.
    QCOMPARE(window.count, -5);
    // Start never switches a running timer off.
    QCOMPARE(window.timerOn, running);

    if (running) {
        Countdown::tick(window, usual);
        Countdown::tick(window, usual);
        // The two Ticks show -5 and -6. The clock line gives the size of the count without its
        // sign, and passing below zero does not end the run.
        QCOMPARE(window.large, "-6");
        QCOMPARE(window.clock, "0:00:06");
        QVERIFY(window.timerOn);
    }
}

void TestCountdown::startDuringRunReloadsDuration()
{
    FakeWindow window;
    window.duration = QStringLiteral("60");
    Countdown::start(window);
    for (int i = 0; i < 12; ++i)
        Countdown::tick(window, usual);
    // Twelve Ticks have shown 60 down to 49, and 48 is the next to be shown.
    QCOMPARE(window.count, 48);

    Countdown::start(window);
    QCOMPARE(window.count, 60);
    // The running timer is left alone, so its rhythm goes on.
    QCOMPARE(window.timerStarts, 1);
    // Two starts, but one withdrawal of the end announcement.
    QCOMPARE(window.endWithdrawn, 1);
    Countdown::tick(window, usual);
    QCOMPARE(window.large, "60");
}

void TestCountdown::screenAwakeWhileTimerRuns_data()
{
    QTest::addColumn<bool>("byStop");
    QTest::newRow("the countdown ends") << false;
    QTest::newRow("stop") << true;
}

void TestCountdown::screenAwakeWhileTimerRuns()
{
    QFETCH(bool, byStop);
    FakeWindow window;
    // One second makes two Ticks, showing 1 and 0. After the first the countdown still runs, and
    // then either Stop or the second Tick ends it, depending on the row.
    window.duration = QStringLiteral("1");
    Countdown::start(window);
    QVERIFY(window.screenAwake);
    Countdown::tick(window, usual);
    QVERIFY(window.screenAwake);

    if (byStop)
        Countdown::stop(window);
    else
        Countdown::tick(window, usual);
    QVERIFY(!window.timerOn);
    QVERIFY(!window.screenAwake);

    // Nothing prepared: the options open and the screen may sleep.
    window.duration = QStringLiteral("-1");
    Countdown::start(window);
    QVERIFY(!window.screenAwake);
    // Still the one from the first start: a start that only opens the options withdraws nothing.
    QCOMPARE(window.endWithdrawn, 1);
}

void TestCountdown::stopForgetsCountButNotDuration()
{
    FakeWindow window;
    window.duration = QStringLiteral("300");
    Countdown::start(window);
    Countdown::tick(window, usual);
    Countdown::tick(window, usual);

    Countdown::stop(window);
    QVERIFY(!window.timerOn);
    // Stop leaves four zeros, whereas a countdown that has run out leaves a single 0.
    QCOMPARE(window.large, "0000");
    QCOMPARE(window.shadow, "0000");
    QCOMPARE(window.clock, "0:00:00");
    QCOMPARE(window.count, -1);
    QCOMPARE(window.duration, "300");

    // The kept duration is enough for a new start from the full 300.
    Countdown::start(window);
    QCOMPARE(window.count, 300);
    QVERIFY(window.timerOn);
}

void TestCountdown::countBelowZeroWrapsInsteadOfOverflowing()
{
    FakeWindow window;
    window.timerOn = true;
    // Taking 1 from the lowest int is undefined behaviour in signed arithmetic. The expected step
    // goes from -2147483648 to 2147483647, after the lowest value itself has been shown.
    window.count = std::numeric_limits<int>::min();
    Countdown::tick(window, usual);
    QCOMPARE(window.large, QString::number(std::numeric_limits<int>::min()));
    QCOMPARE(window.count, std::numeric_limits<int>::max());
}

void TestCountdown::cueSequence_data()
{
    QTest::addColumn<int>("duration");
    QTest::addColumn<SoundMode>("mode");
    QTest::addColumn<QStringList>("expected");

    // Ten down to zero are eleven cues, and the end cue follows while 0 is still shown. The
    // numbers from 30 to 11 are silent.
    QTest::newRow("30, last ten seconds")
        << 30 << SoundMode::LastTenSeconds << plays(10, 0, "1.wav") + QStringList{"0:3.wav"};
    // Twenty plays of the tick cue for 30 to 11, eleven of the final-ten cue for 10 to 0, and the
    // end cue: 32 in all.
    QTest::newRow("30, always")
        << 30 << SoundMode::Always << plays(30, 11, "1.wav") + plays(10, 0, "2.wav") + QStringList{"0:3.wav"};
    QTest::newRow("8, always: never the tick cue")
        << 8 << SoundMode::Always << plays(8, 0, "2.wav") + QStringList{"0:3.wav"};
    QTest::newRow("0: its cue, then the end cue")
        << 0 << SoundMode::LastTenSeconds << QStringList{"0:1.wav", "0:3.wav"};
}

void TestCountdown::cueSequence()
{
    QFETCH(int, duration);
    QFETCH(SoundMode, mode);
    QFETCH(QStringList, expected);
    FakeWindow window;
    window.duration = QString::number(duration);
    window.mode = mode;
    runToEnd(window);
    // Compares the whole list, so a missing, extra or misplaced cue fails the row.
    QCOMPARE(window.played, expected);
}

void TestCountdown::modeSwitchCountsFromNextTick()
{
    FakeWindow window;
    window.duration = QStringLiteral("30");
    Countdown::start(window);
    Countdown::tick(window, TimeFormat());
    Countdown::tick(window, TimeFormat());
    // The Ticks for 30 and 29 are silent in the mode for the last ten seconds.
    QVERIFY(window.played.isEmpty());

    // The mode is read at each Tick, so the change needs no new start: the third Tick, which shows
    // 28, is the first to sound.
    window.mode = SoundMode::Always;
    Countdown::tick(window, TimeFormat());
    QCOMPARE(window.played, QStringList{"28:1.wav"});
}

void TestCountdown::cuesBelowZero()
{
    FakeWindow window;
    window.timerOn = true;
    window.count = -1;
    Countdown::tick(window, TimeFormat());
    window.mode = SoundMode::Always;
    Countdown::tick(window, TimeFormat());
    // Numbers below zero get the cues of the final ten in either mode. No end cue comes, as only a
    // shown 0 ends a countdown.
    QCOMPARE(window.played, (QStringList{"-1:1.wav", "-2:2.wav"}));
    QVERIFY(window.timerOn);
}

void TestCountdown::tickOutcome_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<SoundMode>("mode");
    QTest::addColumn<bool>("timerOn");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<QString>("nextCue");

    const SoundMode quiet = SoundMode::LastTenSeconds;
    const SoundMode always = SoundMode::Always;
    // The count is what this Tick shows, and the next cue belongs to the number after it: here 12
    // is shown and 11 is asked about.
    QTest::newRow("12, last ten: 11 is silent") << 12 << quiet << true << false << "";
    QTest::newRow("11, last ten: 10 ticks") << 11 << quiet << true << false << "1.wav";
    QTest::newRow("12, always") << 12 << always << true << false << "1.wav";
    QTest::newRow("11, always: 10 is final-ten") << 11 << always << true << false << "2.wav";
    QTest::newRow("10, last ten") << 10 << quiet << true << false << "1.wav";
    QTest::newRow("1, last ten: 0 has its cue") << 1 << quiet << true << false << "1.wav";
    QTest::newRow("1, always") << 1 << always << true << false << "2.wav";
    // The Tick that shows 0 ends the countdown, so there is no following number and no next cue.
    QTest::newRow("0, last ten: ends") << 0 << quiet << true << true << "";
    QTest::newRow("0, always: ends") << 0 << always << true << true << "";
    QTest::newRow("-1, last ten: runs on") << -1 << quiet << true << false << "1.wav";
    QTest::newRow("-1, always: runs on") << -1 << always << true << false << "2.wav";
    // With the timer off no Tick is to follow, so the cue that 10 would have had is not announced.
    QTest::newRow("11, timer off: nothing follows") << 11 << always << false << false << "";
    QTest::newRow("0, timer off: still the end") << 0 << quiet << false << true << "";
}

void TestCountdown::tickOutcome()
{
    QFETCH(int, count);
    QFETCH(SoundMode, mode);
    QFETCH(bool, timerOn);
    QFETCH(bool, ended);
    QFETCH(QString, nextCue);
    FakeWindow window;
    window.count = count;
    window.mode = mode;
    window.timerOn = timerOn;

    const Countdown::TickOutcome outcome = Countdown::tick(window, usual);
    QCOMPARE(outcome.ended, ended);
    QCOMPARE(outcome.nextCue, nextCue);
    // A Tick can switch the timer off at the end but does not switch it on.
    QCOMPARE(window.timerOn, timerOn && !ended);
}

void TestCountdown::firstCueOfStart_data()
{
    QTest::addColumn<QString>("duration");
    QTest::addColumn<SoundMode>("mode");
    QTest::addColumn<QString>("firstCue");

    // Start answers with the cue of the first number, which is the duration itself and not one
    // less: 10 already has a cue in the mode for the last ten seconds.
    QTest::newRow("30, last ten: silent") << "30" << SoundMode::LastTenSeconds << "";
    QTest::newRow("30, always") << "30" << SoundMode::Always << "1.wav";
    QTest::newRow("10, last ten") << "10" << SoundMode::LastTenSeconds << "1.wav";
    QTest::newRow("10, always: final-ten") << "10" << SoundMode::Always << "2.wav";
    QTest::newRow("0: its own cue") << "0" << SoundMode::LastTenSeconds << "1.wav";
    QTest::newRow("nothing prepared: no start") << "" << SoundMode::Always << "";
}

void TestCountdown::firstCueOfStart()
{
    QFETCH(QString, duration);
    QFETCH(SoundMode, mode);
    QFETCH(QString, firstCue);
    FakeWindow window;
    window.duration = duration;
    window.mode = mode;

    QCOMPARE(Countdown::start(window), firstCue);
    // Of these rows only the one with the empty duration leaves the timer off, and for it there is
    // no first Tick to compare with.
    QCOMPARE(window.timerOn, !duration.isEmpty());
    if (!window.timerOn)
        return;
    // What the first Tick then plays, before the end cue.
    Countdown::tick(window, usual);
    // Entries look like 30:1.wav, and the part after the colon is the cue. A silent Tick leaves
    // the list empty and gives an empty string.
    const QString played = window.played.isEmpty() ? QString() : window.played.first().section(u':', 1);
    // An end cue in first place would mean that the number had no cue of its own, so it is
    // compared as none.
    QCOMPARE(played == "3.wav" ? QString() : played, firstCue);
}

QTEST_GUILESS_MAIN(TestCountdown)
#include "tst_countdown.moc"
