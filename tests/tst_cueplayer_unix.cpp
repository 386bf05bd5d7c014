// SPDX-License-Identifier: MIT
// The cue player where only Unix systems go: file modes, FIFOs, device
// nodes, descriptor limits, signal handlers and the threads in /proc.
#include "apperror.h"
#include "blockingsource.h"
#include "cueplayer.h"
#include "cueplayerfixture.h"
#include "expectedmessages.h"
#include "hangguard.h"
#include "openmessage.h"
#include "tonefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <optional>

#include <signal.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Meets file permissions as an ordinary user does: root reads any file
// whatever its mode, so for the while this thread checks them as nobody.
class AsOrdinaryUser
{
public:
    AsOrdinaryUser()
        : m_asRoot(::geteuid() == 0)
    {
        if (m_asRoot) {
            ::setfsgid(nobody);
            ::setfsuid(nobody);
        }
    }
    ~AsOrdinaryUser()
    {
        if (m_asRoot) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }

private:
    static constexpr uid_t nobody = 65534;
    bool m_asRoot;
};

// Lowers the process's limit of descriptors so that only the given number
// can still be had, until lifted again.
class DescriptorShortage
{
public:
    explicit DescriptorShortage(int left)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_limit);
        const int lowestFree = ::dup(0);
        ::close(lowestFree);
        rlimit lowered = m_limit;
        lowered.rlim_cur = rlim_t(lowestFree + left);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~DescriptorShortage() { lift(); }
    void lift() { ::setrlimit(RLIMIT_NOFILE, &m_limit); }

private:
    rlimit m_limit{};
};

// The device's thread keeps waking to play silence while the device is open.
// Only SDL's audio threads are counted: Qt's own come and go as they please.
int audioThreadCount()
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    int count = 0;
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("SDLAudio"))
            ++count;
    }
    return count;
}

// Threads of this process, or descriptors open in it.
int entryCount(const char *folder)
{
    return int(QDir(QString::fromLatin1(folder)).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
}

struct ThreadsAndDescriptors
{
    int threads = entryCount("/proc/self/task");
    int descriptors = entryCount("/proc/self/fd");
};

} // namespace

class TestCuePlayerUnix : public QObject, private CuePlayerFixture
{
    Q_OBJECT

private slots:
    void initTestCase();

    void refusesOrReports_data();
    void refusesOrReports();
    void playsOncePassingFaultEnds_data();
    void playsOncePassingFaultEnds();
    void releasesDeviceWhenQuiet();
    void stalledFilesHoldLittle_data();
    void stalledFilesHoldLittle();
    void leavesSignalHandlersAlone();
};

void TestCuePlayerUnix::initTestCase()
{
    setUpCueFolder();
}

void TestCuePlayerUnix::refusesOrReports_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    const QString unreadable = m_dir.filePath("unreadable.wav");
    QVERIFY(QFile::copy(m_shortCue, unreadable));
    QVERIFY(::chmod(QFile::encodeName(unreadable).constData(), 0) == 0);
    const QString fifo = m_dir.filePath("fifo.wav");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0644) == 0);
    const QString loop = m_dir.filePath("loop.wav");
    QVERIFY(QFile::link(loop, loop));
    const QString linkToFifo = m_dir.filePath("link-to-fifo.wav");
    QVERIFY(QFile::link(fifo, linkToFifo));
    const QString missing = m_dir.filePath("missing.wav");
    const QString device = QStringLiteral("/dev/zero");

    // The system's reason where it refuses, the player's own for what it
    // must not open at all: a FIFO would block, a device may change state.
    QTest::newRow("missing") << missing << systemReason(missing, ENOENT);
    QTest::newRow("unreadable") << unreadable << systemReason(unreadable, EACCES);
    QTest::newRow("symlink loop") << loop << systemReason(loop, ELOOP);
    QTest::newRow("fifo") << fifo << notRegular(fifo);
    QTest::newRow("symlink to a fifo") << linkToFifo << notRegular(linkToFifo);
    QTest::newRow("device node") << device << notRegular(device);
}

void TestCuePlayerUnix::refusesOrReports()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    const AsOrdinaryUser user;
    QCOMPARE(openMessage(path), expected);
}

void TestCuePlayerUnix::playsOncePassingFaultEnds_data()
{
    QTest::addColumn<bool>("permissions");
    // Without permissions: those the process can still open.
    QTest::addColumn<int>("descriptorsLeft");
    QTest::addColumn<int>("error");

    QTest::newRow("unreadable, then chmod 644") << true << 0 << EACCES;
    QTest::newRow("out of descriptors, then some closed") << false << 0 << EMFILE;
    // The window needs them to show the error box.
    QTest::newRow("a few descriptors left, then more") << false << 8 << EMFILE;
}

// The fault is seen on a few Ticks, and the first cue after it is fixed plays.
void TestCuePlayerUnix::playsOncePassingFaultEnds()
{
    QFETCH(bool, permissions);
    QFETCH(int, descriptorsLeft);
    QFETCH(int, error);
    const QString cue = m_dir.filePath("fixed.wav");
    QFile::remove(cue);
    QVERIFY(writeToneWav(cue, 0.2));
    const QByteArray nativeCue = QFile::encodeName(cue);
    QCOMPARE(::chmod(nativeCue.constData(), permissions ? 0 : 0644), 0);
    CuePlayer player;
    player.setFileName(cue);
    QStringList messages;
    std::optional<DescriptorShortage> shortage;
    if (!permissions)
        shortage.emplace(descriptorsLeft);
    for (int tick = 0; tick < 3; ++tick) {
        const AsOrdinaryUser user;
        messages.append(openFailure(player));
    }
    if (permissions)
        QCOMPARE(::chmod(nativeCue.constData(), 0644), 0);
    else
        shortage->lift();
    {
        const AsOrdinaryUser user;
        QVERIFY_THROWS_NO_EXCEPTION(player.open());
    }
    QCOMPARE(messages, QStringList(3, systemReason(cue, error)));
    player.play();
    QTRY_VERIFY(player.soundStartedAt() != 0);
}

void TestCuePlayerUnix::releasesDeviceWhenQuiet()
{
    const int withoutDevice = audioThreadCount();
    CuePlayer player;
    player.setFileName(m_shortCue);
    player.open();
    player.play();
    // A new thread takes its name once it runs.
    QTRY_VERIFY(audioThreadCount() > withoutDevice);
    const int withDevice = audioThreadCount();

    // Cues a second apart, as a countdown plays them, keep the device.
    for (int second = 0; second < 4; ++second) {
        QTest::qWait(1000);
        QCOMPARE(audioThreadCount(), withDevice);
        player.play();
    }
    QTRY_COMPARE_WITH_TIMEOUT(audioThreadCount(), withoutDevice, 10'000);

    // And the next cue opens it again.
    player.play();
    QVERIFY(player.isSounding());
    QTRY_COMPARE(audioThreadCount(), withDevice);
}

void TestCuePlayerUnix::stalledFilesHoldLittle_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("cuesEach");
    QTest::addColumn<int>("growth");

    // The file open and its thread; the program has three cue files.
    QTest::newRow("one file, 50 cues") << 1 << 50 << 2;
    QTest::newRow("ten files, 5 cues each") << 10 << 5 << 3 * 2;
}

// Cue files that stop answering, as on a stalled USB stick, hold a thread
// and a descriptor each for all the cues that ask for them, up to a bound
// of threads, and nothing of them stays once they answer again.
void TestCuePlayerUnix::stalledFilesHoldLittle()
{
    QFETCH(int, files);
    QFETCH(int, cuesEach);
    QFETCH(int, growth);
    CuePlayer player;
    const auto gate = std::make_shared<ReadGate>();
    player.setSourceOpener([gate](const QString &path) -> std::unique_ptr<SampleSource> {
        auto file = std::make_unique<CueFile>(path);
        gate->waitUntilOpen();
        return file;
    });
    QStringList paths;
    for (int file = 0; file < files; ++file) {
        paths.append(m_dir.filePath(QStringLiteral("stalled-%1.wav").arg(file)));
        QFile::remove(paths.last());
        QVERIFY(QFile::copy(m_shortCue, paths.last()));
    }
    const ThreadsAndDescriptors before;
    {
        const HangGuard guard(QStringLiteral("the player, behind stalled files,"));
        for (int cue = 0; cue < cuesEach; ++cue) {
            for (const QString &path : std::as_const(paths)) {
                player.setFileName(path);
                player.open();
                player.play();
                QCoreApplication::processEvents();
            }
        }
    }
    const ThreadsAndDescriptors stalled;
    QVERIFY2(stalled.threads - before.threads <= growth && stalled.descriptors - before.descriptors <= growth,
             qPrintable(QStringLiteral("threads %1 -> %2, descriptors %3 -> %4")
                                .arg(before.threads)
                                .arg(stalled.threads)
                                .arg(before.descriptors)
                                .arg(stalled.descriptors)));

    gate->open();
    QTRY_VERIFY(!player.isOpening());
    player.close();
    // The thread kept for later cues stays.
    QTRY_COMPARE_WITH_TIMEOUT(ThreadsAndDescriptors().descriptors, before.descriptors, 10'000);
    QTRY_VERIFY_WITH_TIMEOUT(ThreadsAndDescriptors().threads <= before.threads + 1, 10'000);
}

// SDL would turn Ctrl+C into an event nobody reads, and the program would
// no longer stop on it. SDL only takes signals left at their default, so
// QTest's own handlers step aside meanwhile.
void TestCuePlayerUnix::leavesSignalHandlersAlone()
{
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    struct sigaction interrupt, terminate;
    ::sigaction(SIGINT, &byDefault, &interrupt);
    ::sigaction(SIGTERM, &byDefault, &terminate);
    const auto handlerOf = [](int signal) {
        struct sigaction action;
        ::sigaction(signal, nullptr, &action);
        return action.sa_handler;
    };
    bool untouched = false;
    {
        CuePlayer player;
        player.setFileName(m_shortCue);
        player.open();
        player.play();
        untouched = player.isSounding() && handlerOf(SIGINT) == SIG_DFL && handlerOf(SIGTERM) == SIG_DFL;
    }
    ::sigaction(SIGINT, &interrupt, nullptr);
    ::sigaction(SIGTERM, &terminate, nullptr);
    QVERIFY(untouched);
}

QTEST_GUILESS_MAIN(TestCuePlayerUnix)
#include "tst_cueplayer_unix.moc"
