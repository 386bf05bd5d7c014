// SPDX-License-Identifier: MIT
// A whole day's countdown, Tick by Tick, through the real window and its
// real player on SDL's dummy sound driver: every Tick shows the count and
// sounds its cue, the countdown ends cleanly, and memory stays flat.
#include "Unit1.h"
#include "appsetup.h"
#include "cueplayer.h"
#include "displaylabel.h"
#include "formfixture.h"
#include "memoryinuse.h"
#include "tonefile.h"

#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int secondsPerDay = 86400;
// The first Ticks fill caches (every digit's glyphs, the sound device,
// libsndfile's tables), so memory is compared from here on.
constexpr int warmUpTicks = 1000;
// Heap and page rounding, allocator arenas and Qt's caches make the figure
// wander, and the characters' coverage of counts seen earlier may take up
// to its 192 kB budget more once the count gets shorter: a step of 1.2 to 2.1 MB that
// stays the same over a quarter of a day, a day and four days. A leak of
// 40 bytes a Tick over a day already passes the slack.
constexpr qint64 memorySlack = 3 * 1024 * 1024;

// A day by default; the instrumented builds, several times slower, set a
// shorter run in TAMBRISK_SOAK_SECONDS.
int soakSeconds()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("TAMBRISK_SOAK_SECONDS", &ok);
    return ok && seconds > warmUpTicks ? seconds : secondsPerDay;
}

// The cues of a Tick in mode always: its own, and at zero the end cue after it.
QStringList cuesOfTick(int count)
{
    if (count > 10)
        return {QStringLiteral("1.wav")};
    if (count > 0)
        return {QStringLiteral("2.wav")};
    return {QStringLiteral("2.wav"), QStringLiteral("3.wav")};
}

// The clock line in the 24-hour form without a leading zero, a whole day
// showing as 0:00:00.
QString clockLine(int count)
{
    const int second = count % secondsPerDay;
    const auto twoDigits = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("%1:%2:%3").arg(second / 3600).arg(twoDigits(second / 60 % 60), twoDigits(second % 60));
}

enum class Cues { Present, Missing, BrokenOgg };

// An Ogg Vorbis file cut inside the codec's set-up header, as an
// interrupted download leaves it.
bool writeBrokenOgg(const QString &path)
{
    return writeTone(path, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 1, 0.1, 0) && QFile::resize(path, 200);
}

} // namespace

Q_DECLARE_METATYPE(Cues)

class TestSoak : public QObject, private FormFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void wholeDay_data();
    void wholeDay();
};

void TestSoak::initTestCase()
{
    QLocale::setDefault(QLocale::c());
}

void TestSoak::init()
{
    QVERIFY(setUpForm());
}

void TestSoak::cleanup()
{
    tearDownForm();
}

void TestSoak::wholeDay_data()
{
    QTest::addColumn<Cues>("kind");
    QTest::newRow("cues present") << Cues::Present;
    QTest::newRow("every cue missing") << Cues::Missing;
    // libsndfile leaks on a failed open of these, so the player must not
    // decode them again at every Tick.
    QTest::newRow("every cue a broken Ogg Vorbis file") << Cues::BrokenOgg;
}

void TestSoak::wholeDay()
{
    QFETCH(Cues, kind);
    const bool cuesPresent = kind == Cues::Present;
    const QStringList cueNames{"1.wav", "2.wav", "3.wav"};
    for (const QString &name : cueNames) {
        if (kind == Cues::Missing)
            QVERIFY(QFile::remove(cues->filePath(name)));
        else if (kind == Cues::BrokenOgg)
            QVERIFY(writeBrokenOgg(cues->filePath(name)));
    }
    const int seconds = soakSeconds();
    chooseSoundMode(SoundMode::Always);
    startCountdown(seconds);
    // The Ticks come from here alone, not from the running timer when the
    // events are processed.
    const QSignalBlocker realTicks(form->tmr1);

    QSet<QString> failedCues;
    qint64 memoryAfterWarmUp = 0;
    for (int count = seconds; count >= 0; --count) {
        form->tmr1Timer();
        const QString number = QString::number(count);
        QCOMPARE(form->lbl1->text(), number);
        QCOMPARE(form->lbl5->text(), number);
        QCOMPARE(form->lbl2->text(), clockLine(count));
        const QStringList cuesPlayed = cuesOfTick(count);
        QCOMPARE(form->mp1->fileName(), cues->filePath(cuesPlayed.last()));
        if (!cuesPresent)
            failedCues.unite(QSet<QString>(cuesPlayed.begin(), cuesPlayed.end()));
        // One box for each cue that failed, however often it failed; a
        // slow decoder's failure comes a moment after its Tick.
        QTRY_COMPARE(visibleMessageBoxes().size(), failedCues.size());

        // Deferred deletes and paints only happen in the event loop: at every
        // Tick of the warm-up, as in the program, so that each digit has been
        // drawn before memory is compared, and now and then after it.
        const int ticks = seconds - count + 1;
        if (ticks <= warmUpTicks || ticks % 1000 == 0)
            QCoreApplication::processEvents();
        if (ticks == warmUpTicks)
            memoryAfterWarmUp = memoryInUse();
    }

    QVERIFY(!form->tmr1->isActive());
    QCOMPARE(form->remainingCount(), -1);
    QCOMPARE(form->mp1->fileName(), cues->filePath("3.wav"));
    QCOMPARE(form->mp1->isOpen(), cuesPresent);
    if (!cuesPresent) {
        const QList<QMessageBox *> boxes = visibleMessageBoxes();
        for (const QString &name : cueNames) {
            const QString quotedPath = u'\'' + cues->filePath(name) + u'\'';
            QCOMPARE(std::count_if(boxes.begin(), boxes.end(),
                                   [&](const QMessageBox *box) { return box->text().startsWith(quotedPath); }),
                     1);
        }
    }

    QCoreApplication::processEvents();
    const qint64 memoryAtEnd = memoryInUse();
    QVERIFY(memoryAfterWarmUp > 0 && memoryAtEnd > 0);
    QVERIFY2(memoryAtEnd - memoryAfterWarmUp <= memorySlack,
             qPrintable(QStringLiteral("%1 bytes after warm-up, %2 at the end")
                                .arg(memoryAfterWarmUp)
                                .arg(memoryAtEnd)));
}

TAMBRISK_TEST_MAIN(TestSoak, setUpApplication)
#include "tst_soak.moc"
