// SPDX-License-Identifier: MIT
// The cues of the real window through its real player, on SDL's dummy
// sound driver.
#include "Unit1.h"
#include "displaylabel.h"
#include "applicationtestmain.h"
#include "apperror.h"
#include "appsetup.h"
#include "blockingsource.h"
#include "cuerule.h"
#include "expectedmessages.h"
#include "formfixture.h"
#include "hangguard.h"
#include "tonefile.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <chrono>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

Q_DECLARE_METATYPE(Stall)

using MakeCueFile = bool (*)(const QString &path);
Q_DECLARE_METATYPE(MakeCueFile)

class TestTickCues : public QObject, private FormFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cuesFollowCountAndMode();
    void badCueIsReportedAndTickCompletes_data();
    void badCueIsReportedAndTickCompletes();
    void repeatingFailureShowsOneBox();
    void unplayableCueShowsOneBoxUntilFixed_data();
    void unplayableCueShowsOneBoxUntilFixed();
    void stopLeavesSoundingCueAlone();
    void longEndCueIsCutOffByNextCountdown();
    void deviceIsTriedAgainAtStart_data();
    void deviceIsTriedAgainAtStart();
    void blockedReadHoldsUpNothing();
    void slowCueFileHoldsUpNothing_data();
    void slowCueFileHoldsUpNothing();
    void deviceIsReadyForFirstCue();
    void deviceIsReadyAtStart_data();
    void deviceIsReadyAtStart();
    void countdownAfterReleasePlays_data();
    void countdownAfterReleasePlays();

private:
    QString cuePath(const QString &name) const { return cues->filePath(name); }
    void verifySilenceBeforeNextTick();

    QByteArray m_audioDriver;
};

void TestTickCues::init()
{
    m_audioDriver = qgetenv("SDL_AUDIODRIVER");
    QVERIFY(setUpForm());
}

void TestTickCues::cleanup()
{
    tearDownForm();
    qputenv("SDL_AUDIODRIVER", m_audioDriver);
    qunsetenv("SDL_AUDIO_RESAMPLING_MODE");
}

void TestTickCues::cuesFollowCountAndMode()
{
    chooseSoundMode(SoundMode::Always);
    startCountdown(11);
    form->tmr1Timer();
    QCOMPARE(form->mp1->fileName(), cuePath("1.wav"));
    form->tmr1Timer();
    QCOMPARE(form->mp1->fileName(), cuePath("2.wav"));

    // The mode is read at every Tick.
    chooseSoundMode(SoundMode::LastTenSeconds);
    form->tmr1Timer();
    QCOMPARE(form->mp1->fileName(), cuePath("1.wav"));

    while (form->tmr1->isActive())
        form->tmr1Timer();
    QCOMPARE(form->lbl1->text(), "0");
    QCOMPARE(form->mp1->fileName(), cuePath("3.wav"));
    QVERIFY(form->mp1->isOpen());
    QVERIFY(visibleMessageBoxes().isEmpty());
}

void TestTickCues::badCueIsReportedAndTickCompletes_data()
{
    // Makes the bad tick cue at the path, where no file is left.
    QTest::addColumn<MakeCueFile>("make");
    // The box's text, %1 standing for the cue's path.
    QTest::addColumn<QString>("shown");

#ifdef Q_OS_WIN
    // Windows' texts end in a period of their own.
    const QString missing = QStringLiteral("'%1': ") + systemText(ERROR_FILE_NOT_FOUND);
#else
    const QString missing = QStringLiteral("'%1': ") + systemText(ENOENT) + u'.';
#endif
    QTest::newRow("missing") << MakeCueFile([](const QString &) { return true; }) << missing;
    QTest::newRow("empty") << MakeCueFile([](const QString &path) { return !writeBytes(path, {}).isEmpty(); })
                           << "'%1': Format not recognised.";
    QTest::newRow("corrupt") << MakeCueFile([](const QString &path) {
        return !writeBytes(path, QByteArray("RIFF\x10\0\0\0WAVEjunkjunkjunk", 24)).isEmpty();
    }) << "'%1': Error in WAV file. No 'data' chunk marker.";
    QTest::newRow("directory") << MakeCueFile([](const QString &path) { return QDir().mkdir(path); })
                               << "'%1' is not a regular file.";
#ifndef Q_OS_WIN
    QTest::newRow("fifo") << MakeCueFile([](const QString &path) {
        return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    }) << "'%1' is not a regular file.";
#endif
}

void TestTickCues::badCueIsReportedAndTickCompletes()
{
    QFETCH(MakeCueFile, make);
    QFETCH(QString, shown);
    const QString path = cuePath("1.wav");
    QVERIFY(QFile::remove(path));
    QVERIFY(make(path));

    startCountdown(1);
    form->tmr1Timer();
    // Reported, and the rest of the Tick still ran.
    QTRY_COMPARE(visibleMessageBoxes().size(), 1);
    QCOMPARE(visibleMessageBoxes().first()->text(), shown.arg(path));
    QCOMPARE(form->lbl1->text(), "1");
    QCOMPARE(form->remainingCount(), 0);

    form->tmr1Timer();
    QCOMPARE(form->lbl1->text(), "0");
    QVERIFY(!form->tmr1->isActive());
    QCOMPARE(form->remainingCount(), -1);
    // The end cue is fine and sounds.
    QCOMPARE(form->mp1->fileName(), cuePath("3.wav"));
    QVERIFY(form->mp1->isOpen());
}

void TestTickCues::repeatingFailureShowsOneBox()
{
    QFile::remove(cuePath("1.wav"));
    chooseSoundMode(SoundMode::Always);
    startCountdown(30);
    for (int i = 0; i < 5; ++i)
        form->tmr1Timer();
    QCOMPARE(form->lbl1->text(), "26");
    QTRY_COMPARE(visibleMessageBoxes().size(), 1);
}

void TestTickCues::unplayableCueShowsOneBoxUntilFixed_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<QString>("reason");

    QTest::newRow("9 channels") << 9 << 8000 << "Cannot play 9 channels, only 1 to 8.";
    QTest::newRow("999 Hz") << 1 << 999 << "Cannot play a sample rate of 999 Hz, only 1000 to 768000 Hz.";
    QTest::newRow("the largest rate")
            << 1 << 0x7fff'ffff << "Cannot play a sample rate of 2147483647 Hz, only 1000 to 768000 Hz.";
}

// A cue that opens but cannot be given to the device is reported as one
// that cannot be opened, once while its box is up, and the fixed file plays.
void TestTickCues::unplayableCueShowsOneBoxUntilFixed()
{
    QFETCH(int, channels);
    QFETCH(int, sampleRate);
    QFETCH(QString, reason);
    const QString tick = cuePath("1.wav");
    const QString fixed = cuePath("fixed.wav");
    QVERIFY(QFile::rename(tick, fixed));
    QVERIFY(!writeEditedCopy(fixed, tick, [&](QByteArray &wav) {
                 setChannels(wav, quint16(channels));
                 setSampleRate(wav, quint32(sampleRate));
             }).isEmpty());
    chooseSoundMode(SoundMode::Always);
    startCountdown(30);
    for (int i = 0; i < 3; ++i)
        form->tmr1Timer();
    QTRY_COMPARE(visibleMessageBoxes().size(), 1);
    QCOMPARE(visibleMessageBoxes().first()->text(), QStringLiteral("'%1': %2").arg(tick, reason));
    // A later Tick's opening of the same file may still be on its way.
    QTRY_VERIFY(!form->mp1->isSounding());

    visibleMessageBoxes().first()->close();
    QVERIFY(QFile::remove(tick));
    QVERIFY(QFile::rename(fixed, tick));
    form->tmr1Timer();
    QTRY_VERIFY(form->mp1->soundStartedAt() != 0);
    QVERIFY(visibleMessageBoxes().isEmpty());
}

void TestTickCues::stopLeavesSoundingCueAlone()
{
    startCountdown(0);
    form->tmr1Timer();
    QCOMPARE(form->mp1->fileName(), cuePath("3.wav"));
    QVERIFY(form->mp1->isSounding());

    QTest::keyClick(form.get(), Qt::Key_F2);
    QCOMPARE(form->lbl1->text(), "0000");
    QVERIFY(form->mp1->isOpen());
    QVERIFY(form->mp1->isSounding());
}

void TestTickCues::longEndCueIsCutOffByNextCountdown()
{
    startCountdown(0);
    form->tmr1Timer();
    QVERIFY(form->mp1->isSounding());

    chooseSoundMode(SoundMode::Always);
    startCountdown(20);
    form->tmr1Timer();
    QCOMPARE(form->mp1->fileName(), cuePath("1.wav"));
    // The 50 ms tick replaced the 5 s end cue: it sounds, and soon ends.
    QVERIFY(form->mp1->isSounding());
    QTRY_VERIFY(!form->mp1->isSounding());
}

void TestTickCues::deviceIsTriedAgainAtStart_data()
{
    QTest::addColumn<bool>("fromOptions");
    QTest::newRow("F1") << false;
    QTest::newRow("options panel's OK") << true;
}

// A sound server that comes up after the timer is used from the next
// Start on, and not looked for at every Tick before that.
void TestTickCues::deviceIsTriedAgainAtStart()
{
    QFETCH(bool, fromOptions);
    qputenv("SDL_AUDIODRIVER", "none-such");
    chooseSoundMode(SoundMode::Always);
    startCountdown(30);
    form->tmr1Timer();
    QVERIFY(form->mp1->isOpen());
    QVERIFY(!form->mp1->isSounding());

    qputenv("SDL_AUDIODRIVER", m_audioDriver);
    form->tmr1Timer();
    QVERIFY(!form->mp1->isSounding());

    if (fromOptions) {
        QTest::keyClick(form.get(), Qt::Key_F3);
        QVERIFY(form->pnl2->isVisible());
        form->Button2->click();
    } else {
        QTest::keyClick(form.get(), Qt::Key_F1);
    }
    form->tmr1Timer();
    QVERIFY(form->mp1->isSounding());
    QTRY_VERIFY(form->mp1->soundStartedAt() != 0);
    QVERIFY(visibleMessageBoxes().isEmpty());
}

// The tick cue's file hangs in a read, as on a stalled USB stick: closing
// it, playing another cue and the next Tick all go on meanwhile.
void TestTickCues::blockedReadHoldsUpNothing()
{
    const auto gate = stallFirstCue(*form->mp1);
    chooseSoundMode(SoundMode::Always);
    startCountdown(30);
    {
        HangGuard guard(QStringLiteral("the window, behind a blocked read,"));
        form->tmr1Timer();
        QTRY_VERIFY(gate->isHoldingRead());
        // Its first samples sound all the same.
        QTRY_VERIFY(form->mp1->soundStartedAt() != 0);

        form->mp1->close();
        QVERIFY(!form->mp1->isSounding());
        QVERIFY(gate->isHoldingRead());
        form->playCue(CueRule::endCue);
        QVERIFY(form->mp1->isSounding());
        QVERIFY(gate->isHoldingRead());
        form->tmr1Timer();
        QCOMPARE(form->lbl1->text(), "29");
        QCOMPARE(form->mp1->fileName(), cuePath("1.wav"));
        QVERIFY(form->mp1->isSounding());
        QVERIFY(gate->isHoldingRead());
    }
    gate->open();
    QTRY_VERIFY(gate->sourceGone());
    QVERIFY(visibleMessageBoxes().isEmpty());
}

void TestTickCues::slowCueFileHoldsUpNothing_data()
{
    QTest::addColumn<Stall>("stall");
    // Both empty when the file opens in the end.
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("shown");

    QTest::newRow("at the open, then opens") << Stall::AtOpen << QString() << QString();
    QTest::newRow("at the open, then fails")
            << Stall::AtOpen << "'1.wav': Input/output error" << "'1.wav': Input/output error.";
    QTest::newRow("at the first read") << Stall::AtFirstRead << QString() << QString();
}

// The tick cue's file answers only after the next Tick, as a stalled
// network share does: both Ticks return, the second one waits for the same
// opening instead of opening the file again, another cue sounds meanwhile,
// the late answer never does, and its failure still reaches the error box.
// Once it has come, the file is opened anew and sounds.
void TestTickCues::slowCueFileHoldsUpNothing()
{
    QFETCH(Stall, stall);
    QFETCH(QString, failure);
    QFETCH(QString, shown);
    const auto gate = stallFirstCue(*form->mp1, stall, failure);
    chooseSoundMode(SoundMode::Always);
    startCountdown(30);
    {
        HangGuard guard(QStringLiteral("the window, behind a slow cue file,"));
        form->tmr1Timer();
        QTRY_VERIFY(gate->isHoldingRead());
        QVERIFY(form->mp1->isOpening());
        form->tmr1Timer();
        QVERIFY(form->mp1->isOpening());
        form->playCue(CueRule::endCue);
    }
    QCOMPARE(form->lbl1->text(), "29");
    QCOMPARE(gate->opens(), 2);
    QTRY_VERIFY(form->mp1->soundStartedAt() != 0);
    const qint64 endCue = form->mp1->soundStartedAt();
    QVERIFY(visibleMessageBoxes().isEmpty());

    gate->open();
    if (failure.isEmpty()) {
        QTRY_VERIFY(gate->sourceGone());
    } else {
        QTRY_COMPARE(visibleMessageBoxes().size(), 1);
        QCOMPARE(visibleMessageBoxes().first()->text(), shown);
    }
    QCOMPARE(form->mp1->soundStartedAt(), endCue);
    QCOMPARE(visibleMessageBoxes().size(), failure.isEmpty() ? 0 : 1);

    form->tmr1Timer();
    QCOMPARE(gate->opens(), 3);
    QCOMPARE(form->mp1->fileName(), cuePath("1.wav"));
    QTRY_VERIFY(form->mp1->soundStartedAt() > endCue);
}

// The Tick before the first cue opens the sound device, so that the cue
// does not wait for it, and has it play silence from less than one pass of
// the device before the next Tick; the silent Ticks before leave it alone.
void TestTickCues::deviceIsReadyForFirstCue()
{
    startCountdown(12);
    form->tmr1Timer();
    QCOMPARE(form->mp1->deviceBufferMs(), 0.0);
    QCOMPARE(form->mp1->silenceFrom(), 0);
    for (const int shown : {11, 10}) {
        form->tmr1Timer();
        verifySilenceBeforeNextTick();
        QCOMPARE(form->mp1->isSounding(), shown == 10);
    }
    QCOMPARE(form->mp1->fileName(), cuePath("1.wav"));
    QVERIFY(form->mp1->isSounding());
}

// The timer tells its remaining time in whole milliseconds, and the event
// loop hands a Tick over up to 2 ms after that: the device's second pass of
// silence must still come after the Tick, or its thread wakes twice before
// each cue.
void TestTickCues::verifySilenceBeforeNextTick()
{
    using namespace std::chrono;
    constexpr qint64 tickLateNs = 2'000'000;
    const qint64 before = duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
    const qint64 tickNs = before + qint64(form->tmr1->remainingTime()) * 1'000'000;
    const double passMs = form->mp1->deviceBufferMs();
    QVERIFY(passMs > 0);
    QVERIFY(form->mp1->silenceFrom() <= tickNs);
    QVERIFY(form->mp1->silenceFrom() + qint64(passMs * 1e6) > tickNs + tickLateNs);
}

void TestTickCues::deviceIsReadyAtStart_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("everySecond");
    QTest::addColumn<bool>("firstTickSounds");

    QTest::newRow("every second") << 30 << true << true;
    QTest::newRow("a count of 10") << 10 << false << true;
    QTest::newRow("first Tick silent") << 30 << false << false;
}

// When the first Tick plays a cue, Start opens the device for it, so that
// it sounds as soon after its Tick as every later cue does.
void TestTickCues::deviceIsReadyAtStart()
{
    QFETCH(int, seconds);
    QFETCH(bool, everySecond);
    QFETCH(bool, firstTickSounds);
    chooseSoundMode(everySecond ? SoundMode::Always : SoundMode::LastTenSeconds);
    startCountdown(seconds);
    QCOMPARE(form->mp1->deviceBufferMs() > 0, firstTickSounds);
    if (firstTickSounds)
        verifySilenceBeforeNextTick();
    else
        QCOMPARE(form->mp1->silenceFrom(), 0);
    form->tmr1Timer();
    QCOMPARE(form->mp1->isSounding(), firstTickSounds);
}

void TestTickCues::countdownAfterReleasePlays_data()
{
    QTest::addColumn<QByteArray>("resampling");
    // SDL's own resampler, and libsamplerate where this SDL has it: a
    // machine may set the hint for every program.
    QTest::newRow("default") << QByteArray("default");
    QTest::newRow("fast") << QByteArray("fast");
}

// Two countdowns with the quiet between them that lets the device go: the
// cues of the second still sound.
void TestTickCues::countdownAfterReleasePlays()
{
    QFETCH(QByteArray, resampling);
    qputenv("SDL_AUDIO_RESAMPLING_MODE", resampling);
    startCountdown(2);
    QTRY_VERIFY_WITH_TIMEOUT(!form->tmr1->isActive(), 10'000);
    QTRY_COMPARE_WITH_TIMEOUT(form->mp1->deviceBufferMs(), 0.0, 15'000);
    const qint64 lastSound = form->mp1->soundStartedAt();
    QVERIFY(lastSound != 0);

    startCountdown(2);
    QTRY_VERIFY_WITH_TIMEOUT(form->mp1->soundStartedAt() > lastSound, 10'000);
    QVERIFY(form->tmr1->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(!form->tmr1->isActive(), 10'000);
    QCOMPARE(form->mp1->fileName(), cuePath("3.wav"));
    QVERIFY(form->mp1->isSounding());
    QVERIFY(visibleMessageBoxes().isEmpty());
}

TAMBRISK_TEST_MAIN(TestTickCues, setUpApplication)
#include "tst_tickcues.moc"
