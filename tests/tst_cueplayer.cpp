// SPDX-License-Identifier: MIT
#include "apperror.h"
#include "blockingsource.h"
#include "cuefile.h"
#include "cueplayer.h"
#include "cueplayerfixture.h"
#include "diskfile.h"
#include "hangguard.h"
#include "memoryinuse.h"
#include "openmessage.h"
#include "tonefile.h"

#include <QDir>
#include <QtEndian>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <SDL.h>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

namespace {

// Gigabytes of samples in the RIFF and data sizes, a fraction of a second
// in the file.
void claimHugeData(QByteArray &wav)
{
    qToLittleEndian<quint32>(0xffff'fff0, wav.data() + 4);
    qToLittleEndian<quint32>(0xffff'ff00, wav.data() + wav.indexOf("data") + 4);
}

qsizetype nonZeroBytes(const QByteArray &bytes)
{
    return std::count_if(bytes.begin(), bytes.end(), [](char byte) { return byte != 0; });
}

} // namespace

class TestCuePlayer : public QObject, private CuePlayerFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void playsEachFormat_data();
    void playsEachFormat();
    void playStartsCueOver();
    void endsSoundingCue_data();
    void endsSoundingCue();
    void rejectsBadFile_data();
    void rejectsBadFile();
    void opensMisleadingFile_data();
    void opensMisleadingFile();
    void failingOpenKeepsMemoryFlat_data();
    void failingOpenKeepsMemoryFlat();
    void silentWithoutAudioDevice();
    void releasesDeviceAfterSilentCue_data();
    void releasesDeviceAfterSilentCue();
    void retriesFileOnceChanged();
    void remembersOnlyContentsFailures_data();
    void remembersOnlyContentsFailures();
    void neverWaitsForBlockedRead();
    void streamOutlivesRelease_data();
    void streamOutlivesRelease();

private:
    QByteArray diskOutputOf(const QString &cuePath, int plays);

    QByteArray m_audioDriver;
    QString m_longCue;
};

void TestCuePlayer::initTestCase()
{
    setUpCueFolder();
    m_audioDriver = qgetenv("SDL_AUDIODRIVER");
    m_longCue = m_dir.filePath("long.wav");
    QVERIFY(writeToneWav(m_longCue, 60));
}

// Every test starts SDL afresh from the environment, as its players are gone.
void TestCuePlayer::cleanup()
{
    qputenv("SDL_AUDIODRIVER", m_audioDriver);
    qunsetenv("SDL_DISKAUDIOFILE");
    qunsetenv("SDL_AUDIO_RESAMPLING_MODE");
}

// Plays the cue the given number of times, one after the other, through
// SDL's disk driver, and returns what reached the device.
QByteArray TestCuePlayer::diskOutputOf(const QString &cuePath, int plays)
{
    const QString outputPath = m_dir.filePath("output.raw");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(outputPath));
    {
        CuePlayer player;
        player.setFileName(cuePath);
        player.open();
        for (int i = 0; i < plays; ++i) {
            player.play();
            if (!QTest::qWaitFor([&player] { return !player.isSounding(); }))
                return {};
        }
    }
    QFile output(outputPath);
    return output.open(QIODevice::ReadOnly) ? output.readAll() : QByteArray();
}

void TestCuePlayer::playsEachFormat_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<double>("amplitude");

    QTest::newRow("wav, 16 bit") << (SF_FORMAT_WAV | SF_FORMAT_PCM_16) << 44100 << 1 << 0.5;
    QTest::newRow("wav, float, stereo") << (SF_FORMAT_WAV | SF_FORMAT_FLOAT) << 22050 << 2 << 0.5;
    QTest::newRow("wav, digital silence") << (SF_FORMAT_WAV | SF_FORMAT_PCM_16) << 44100 << 1 << 0.0;
    QTest::newRow("aiff, 24 bit") << (SF_FORMAT_AIFF | SF_FORMAT_PCM_24) << 48000 << 1 << 0.5;
    QTest::newRow("flac") << (SF_FORMAT_FLAC | SF_FORMAT_PCM_16) << 44100 << 2 << 0.5;
    QTest::newRow("ogg vorbis") << (SF_FORMAT_OGG | SF_FORMAT_VORBIS) << 44100 << 1 << 0.5;
    QTest::newRow("ogg opus") << (SF_FORMAT_OGG | SF_FORMAT_OPUS) << 48000 << 1 << 0.5;
    QTest::newRow("mp3") << (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III) << 44100 << 1 << 0.5;
}

void TestCuePlayer::playsEachFormat()
{
    QFETCH(int, format);
    QFETCH(int, sampleRate);
    QFETCH(int, channels);
    QFETCH(double, amplitude);
    const QString cuePath = m_dir.filePath("cue");
    if (!writeTone(cuePath, format, sampleRate, channels, 0.2, amplitude))
        QSKIP("this libsndfile cannot write the format");

    const QByteArray output = diskOutputOf(cuePath, 1);
    QVERIFY(!output.isEmpty());
    QCOMPARE(nonZeroBytes(output) > 0, amplitude > 0);
}

void TestCuePlayer::playStartsCueOver()
{
    const qsizetype once = nonZeroBytes(diskOutputOf(m_shortCue, 1));
    const qsizetype twice = nonZeroBytes(diskOutputOf(m_shortCue, 2));
    QVERIFY(once > 0);
    QVERIFY2(twice > once * 3 / 2, qPrintable(QString("once %1, twice %2").arg(once).arg(twice)));
}

void TestCuePlayer::endsSoundingCue_data()
{
    QTest::addColumn<QString>("nextFile");
    QTest::addColumn<bool>("openAfter");

    QTest::newRow("close") << QString() << false;
    QTest::newRow("reopen of the same cue") << m_longCue << true;
    QTest::newRow("open of another cue") << m_shortCue << true;
    QTest::newRow("failed open") << m_dir.filePath("missing.wav") << false;
}

// An empty next file stands for close().
void TestCuePlayer::endsSoundingCue()
{
    QFETCH(QString, nextFile);
    QFETCH(bool, openAfter);
    CuePlayer player;
    player.setFileName(m_longCue);
    player.open();
    player.play();
    QVERIFY(player.isSounding());

    if (nextFile.isEmpty()) {
        player.close();
    } else {
        player.setFileName(nextFile);
        QCOMPARE(openFailure(player).isEmpty(), openAfter);
    }
    QVERIFY(!player.isSounding());
    QCOMPARE(player.isOpen(), openAfter);
}

void TestCuePlayer::rejectsBadFile_data()
{
    QTest::addColumn<QString>("path");
    // libsndfile's reason where it reads the file and refuses it, the
    // player's own for the rest; %1 stands for the path.
    QTest::addColumn<QString>("expected");

    const QString goodCue = m_dir.filePath("good.wav");
    QVERIFY(writeToneWav(goodCue, 0.1));
    QByteArray header;
    {
        QFile good(goodCue);
        QVERIFY(good.open(QIODevice::ReadOnly));
        header = good.read(20);
    }
    const auto writeFile = [this](const char *name, const QByteArray &contents) {
        return writeBytes(m_dir.filePath(name), contents);
    };
    const auto withHeader = [&goodCue, this](const char *name, const std::function<void(QByteArray &)> &edit) {
        return writeEditedCopy(goodCue, m_dir.filePath(name), edit);
    };
    const QString folder = m_dir.filePath("folder.wav");
    QVERIFY(QDir().mkdir(folder));
    // What only one system has, with its own texts, is in tst_cueplayer_unix
    // and tst_cuefile_win.
    QTest::newRow("empty") << writeFile("empty.wav", {}) << "'%1': Format not recognised.";
    QTest::newRow("truncated header") << writeFile("truncated.wav", header)
                                      << "'%1': Error in WAV/W64/RF64 file. Malformed 'fmt ' chunk.";
    QTest::newRow("corrupt header") << writeFile("corrupt.wav", header.left(12) + QByteArray(200, '\xff'))
                                    << "'%1': Error in WAV file. No 'data' chunk marker.";
    QTest::newRow("text named .wav") << writeFile("text.wav", "Not a sound at all.\n")
                                     << "'%1': Format not recognised.";
    QTest::newRow("header claims no channels")
            << withHeader("no-channels.wav", [](QByteArray &wav) { setChannels(wav, 0); })
            << "'%1': Channel count is zero.";
    QTest::newRow("header claims 65535 channels")
            << withHeader("65535-channels.wav", [](QByteArray &wav) { setChannels(wav, 65535); })
            << "'%1': Too many channels specified.";
    QTest::newRow("header claims a rate of 0 Hz")
            << withHeader("no-rate.wav", [](QByteArray &wav) { setSampleRate(wav, 0); })
            << "'%1': Internal error : SF_INFO struct incomplete.";
    QTest::newRow("folder") << folder << "'%1' is not a regular file";

    // What libsndfile opens but the sound device cannot be given.
    const QString millionsOfHertz = m_dir.filePath("5-MHz.wav");
    QVERIFY(writeTone(millionsOfHertz, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 5'000'000, 1, 0.001));
    QTest::newRow("header claims 9 channels")
            << withHeader("9-channels.wav", [](QByteArray &wav) { setChannels(wav, 9); })
            << "'%1': Cannot play 9 channels, only 1 to 8";
    QTest::newRow("header claims 1000 channels")
            << withHeader("1000-channels.wav", [](QByteArray &wav) { setChannels(wav, 1000); })
            << "'%1': Cannot play 1000 channels, only 1 to 8";
    QTest::newRow("header claims 999 Hz")
            << withHeader("999-Hz.wav", [](QByteArray &wav) { setSampleRate(wav, 999); })
            << "'%1': Cannot play a sample rate of 999 Hz, only 1000 to 768000 Hz";
    QTest::newRow("header claims 768001 Hz")
            << withHeader("768001-Hz.wav", [](QByteArray &wav) { setSampleRate(wav, 768'001); })
            << "'%1': Cannot play a sample rate of 768001 Hz, only 1000 to 768000 Hz";
    QTest::newRow("header claims the largest rate")
            << withHeader("largest-rate.wav", [](QByteArray &wav) { setSampleRate(wav, 0x7fff'ffff); })
            << "'%1': Cannot play a sample rate of 2147483647 Hz, only 1000 to 768000 Hz";
    QTest::newRow("rate in the millions")
            << millionsOfHertz << "'%1': Cannot play a sample rate of 5000000 Hz, only 1000 to 768000 Hz";
}

// Every text names the path first, so that the box says which cue failed.
void TestCuePlayer::rejectsBadFile()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(openMessage(path), expected.arg(path));
}

void TestCuePlayer::opensMisleadingFile_data()
{
    QTest::addColumn<QString>("path");

    const QString flacNamedWav = m_dir.filePath("1.wav");
    QVERIFY(writeTone(flacNamedWav, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1, 0.2));
    const QString wavNamedMp3 = m_dir.filePath("wav.mp3");
    QVERIFY(QFile::copy(m_shortCue, wavNamedMp3));
    const QString edgeRates = m_dir.filePath("1000-Hz.wav");
    QVERIFY(writeTone(edgeRates, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1000, 8, 0.2));

    // The player reads what is there rather than what the header claims.
    QTest::newRow("header claims gigabytes of data")
            << writeEditedCopy(m_shortCue, m_dir.filePath("huge.wav"), claimHugeData);
    // The decoder is chosen from the contents.
    QTest::newRow("FLAC named .wav") << flacNamedWav;
    QTest::newRow("WAV named .mp3") << wavNamedMp3;
    QTest::newRow("8 channels at 1000 Hz") << edgeRates;
}

void TestCuePlayer::opensMisleadingFile()
{
    QFETCH(QString, path);
    QVERIFY(nonZeroBytes(diskOutputOf(path, 1)) > 0);
}

void TestCuePlayer::failingOpenKeepsMemoryFlat_data()
{
    QTest::addColumn<QString>("path");

    const QString vorbis = m_dir.filePath("vorbis.ogg");
    QVERIFY(writeTone(vorbis, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 1, 0.2));
    const auto truncated = [](qsizetype size) { return [size](QByteArray &bytes) { bytes.truncate(size); }; };
    // Cut inside the codec's set-up header, as an interrupted download is.
    QTest::newRow("truncated Ogg Vorbis")
            << writeEditedCopy(vorbis, m_dir.filePath("truncated-vorbis.ogg"), truncated(200));
    QTest::newRow("truncated WAV header")
            << writeEditedCopy(m_shortCue, m_dir.filePath("truncated-header.wav"), truncated(20));
}

// A cue that cannot be opened is tried again at every Tick, all through a
// countdown that may last a day.
void TestCuePlayer::failingOpenKeepsMemoryFlat()
{
    QFETCH(QString, path);
    CuePlayer player;
    player.setFileName(path);
    const auto failToOpen = [&player](int times) {
        for (int attempt = 0; attempt < times; ++attempt)
            QVERIFY(!openFailure(player).isEmpty());
    };
    // Page rounding and the allocator's own arenas; a leak of 500 bytes an
    // attempt passes it.
    constexpr qint64 slack = 1024 * 1024;

    failToOpen(100);
    const qint64 afterWarmUp = memoryInUse();
    failToOpen(2000);
    const qint64 atEnd = memoryInUse();
    QVERIFY(afterWarmUp > 0 && atEnd > 0);
    QVERIFY2(atEnd - afterWarmUp <= slack,
             qPrintable(QStringLiteral("%1 bytes after warm-up, %2 at the end").arg(afterWarmUp).arg(atEnd)));
}

// A failure is remembered for the file as it was: a fixed cue plays at once.
void TestCuePlayer::retriesFileOnceChanged()
{
    const QString cue = m_dir.filePath("fixed-later.wav");
    QFile::remove(cue);
    {
        QFile broken(cue);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a sound");
    }
    CuePlayer player;
    player.setFileName(cue);
    const QString refused = QStringLiteral("'%1': Format not recognised.").arg(cue);
    QCOMPARE(openFailure(player), refused);
    QCOMPARE(openFailure(player), refused);

    QVERIFY(QFile::remove(cue));
    QVERIFY(QFile::copy(m_shortCue, cue));
    player.open();
    QVERIFY(player.isOpen());
}

void TestCuePlayer::remembersOnlyContentsFailures_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("touched");
    QTest::addColumn<int>("opens");

    // The decoder's verdict on contents holds while the file stays as it
    // was; setting its permissions changes only the status change time.
    QTest::newRow("refused contents, untouched") << QByteArray("not a sound") << false << 1;
    QTest::newRow("refused contents, permissions set again") << QByteArray("not a sound") << true << 2;
    // What the system reports is never remembered.
    QTest::newRow("missing file") << QByteArray() << false << 2;
}

void TestCuePlayer::remembersOnlyContentsFailures()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, touched);
    QFETCH(int, opens);
    const QString cue = m_dir.filePath("remembered.wav");
    QFile::remove(cue);
    if (!contents.isEmpty()) {
        QFile file(cue);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size());
    }
    CuePlayer player;
    player.setFileName(cue);
    std::atomic<int> opened = 0;
    player.setSourceOpener([&opened](const QString &path) {
        ++opened;
        return std::make_unique<CueFile>(path);
    });

    QVERIFY(!openFailure(player).isEmpty());
    if (touched) {
        // The clock for file times is coarse: set them until it ticks.
        // Read-only and back, as Windows keeps only that flag.
        const QByteArray before = fileIdentity(cue);
        const QFile::Permissions permissions = QFile::permissions(cue);
        QVERIFY(QTest::qWaitFor([&] {
            QFile::setPermissions(cue, QFile::ReadOwner);
            QFile::setPermissions(cue, permissions);
            return fileIdentity(cue) != before;
        }));
    }
    QVERIFY(!openFailure(player).isEmpty());
    QCOMPARE(opened.load(), opens);
}

// A read that hangs, as on a stalled USB stick, holds up neither closing
// nor the next cue, and its first samples sound all the same.
void TestCuePlayer::neverWaitsForBlockedRead()
{
    CuePlayer player;
    player.setFileName(m_longCue);
    const auto gate = stallFirstCue(player);
    {
        HangGuard guard(QStringLiteral("the player, behind a blocked read,"));
        player.open();
        player.play();
        QTRY_VERIFY(gate->isHoldingRead());
        QTRY_VERIFY(player.soundStartedAt() != 0);

        player.close();
        QVERIFY(!player.isSounding());
        QVERIFY(gate->isHoldingRead());
        player.open();
        player.play();
        QVERIFY(player.isSounding());
        QVERIFY(gate->isHoldingRead());
        QVERIFY(!gate->sourceGone());
    }
    // Once the read returns, the reader lets the source go by itself.
    gate->open();
    QTRY_VERIFY(gate->sourceGone());
}

void TestCuePlayer::silentWithoutAudioDevice()
{
    qputenv("SDL_AUDIODRIVER", "none-such");
    CuePlayer player;
    player.setFileName(m_shortCue);
    player.open();
    for (int attempt = 0; attempt < 2; ++attempt) {
        QVERIFY_THROWS_NO_EXCEPTION(player.play());
        QVERIFY(!player.isSounding());
    }
    QVERIFY(player.isOpen());
}

void TestCuePlayer::releasesDeviceAfterSilentCue_data()
{
    QTest::addColumn<QString>("path");
    // Where SDL's disk driver is to write, when it is the device.
    QTest::addColumn<QByteArray>("diskFile");

    const auto withHeader = [this](const char *name, const std::function<void(QByteArray &)> &edit) {
        return writeEditedCopy(m_shortCue, m_dir.filePath(name), edit);
    };
    QTest::newRow("cue fails to open")
            << withHeader("500-Hz.wav", [](QByteArray &wav) { setSampleRate(wav, 500); }) << QByteArray();
    QTest::newRow("device fails to open")
            << m_shortCue << QFile::encodeName(m_dir.filePath("no-such-folder/output.raw"));
}

// As in a countdown, the Tick before readies the device; the cue that
// follows does not sound, whether it opens or not, and SDL's audio goes
// all the same.
void TestCuePlayer::releasesDeviceAfterSilentCue()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, diskFile);
    if (!diskFile.isEmpty()) {
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", diskFile);
    }
    CuePlayer player;
    player.setFileName(path);
    player.prepareDevice(std::chrono::seconds(1));
    QCOMPARE(openFailure(player).isEmpty(), !diskFile.isEmpty());
    player.play();
    QVERIFY(!player.isSounding());
    QVERIFY(SDL_WasInit(SDL_INIT_AUDIO));
    QTRY_VERIFY_WITH_TIMEOUT(!SDL_WasInit(SDL_INIT_AUDIO), 10'000);
}

void TestCuePlayer::streamOutlivesRelease_data()
{
    QTest::addColumn<QByteArray>("resampling");
    QTest::addColumn<bool>("readHeld");

    // SDL's own resampler, and libsamplerate where this SDL has it.
    for (const char *resampling : {"default", "fast"}) {
        QTest::addRow("%s, freed by the next open", resampling) << QByteArray(resampling) << false;
        QTest::addRow("%s, read returning after it", resampling) << QByteArray(resampling) << true;
    }
}

// A stream made while SDL's audio is up, as every cue after a countdown's
// first is, outlives the release of the sound: the next open frees it, or
// its reader converts and frees it once a hanging read returns.
void TestCuePlayer::streamOutlivesRelease()
{
    QFETCH(QByteArray, resampling);
    QFETCH(bool, readHeld);
    qputenv("SDL_AUDIO_RESAMPLING_MODE", resampling);
    CuePlayer player;
    player.setFileName(m_shortCue);
    const auto gate = readHeld ? stallFirstCue(player) : nullptr;
    player.prepareDevice(std::chrono::seconds(1));
    QVERIFY(player.deviceBufferMs() > 0);
    player.open();
    player.play();
    QTRY_VERIFY(player.soundStartedAt() != 0);
    if (gate) {
        QTRY_VERIFY(gate->isHoldingRead());
        player.close();
    }
    QTRY_COMPARE_WITH_TIMEOUT(player.deviceBufferMs(), 0.0, 10'000);
    if (gate) {
        gate->open();
        QTRY_VERIFY(gate->sourceGone());
    }

    player.open();
    player.play();
    QVERIFY(player.isSounding());
    QTRY_VERIFY(player.soundStartedAt() != 0);
}

QTEST_GUILESS_MAIN(TestCuePlayer)
#include "tst_cueplayer.moc"
