// SPDX-License-Identifier: MIT
// Cue files at paths only Windows has: devices, pipes, files another
// process holds, drive roots, and folders named in Chinese.
#include "appdirectory.h"
#include "apperror.h"
#include "cueplayer.h"
#include "diskfile.h"
#include "expectedmessages.h"
#include "openmessage.h"
#include "tonefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <windows.h>

namespace {

const char lockMode[] = "--lock";
const char lookupMode[] = "--cue-lookup";
const QString unicodeFolder = QStringLiteral("计时 器 cues");

// A named pipe's server that counts the clients that connect to it.
class PipeServer
{
public:
    explicit PipeServer(const QString &name)
        : m_path(QStringLiteral(R"(\\.\pipe\)") + name)
        , m_pipe(CreateNamedPipeW(wide(m_path), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED, PIPE_TYPE_BYTE,
                                  PIPE_UNLIMITED_INSTANCES, 512, 512, 0, nullptr))
        , m_connected(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
        if (isListening())
            listen();
    }
    ~PipeServer()
    {
        if (isListening()) {
            CancelIo(m_pipe);
            CloseHandle(m_pipe);
        }
        CloseHandle(m_connected);
    }

    bool isListening() const { return m_pipe != INVALID_HANDLE_VALUE && m_connected; }

    // Clients so far; each is let go once counted.
    int connections()
    {
        while (m_clientWaiting || WaitForSingleObject(m_connected, 0) == WAIT_OBJECT_0) {
            ++m_connections;
            DisconnectNamedPipe(m_pipe);
            listen();
        }
        return m_connections;
    }

    // Connects as a client would, by the pipe's own path.
    bool connectClient() const
    {
        const HANDLE client = CreateFileW(wide(m_path), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (client == INVALID_HANDLE_VALUE)
            return false;
        CloseHandle(client);
        return true;
    }

private:
    static const wchar_t *wide(const QString &text) { return reinterpret_cast<const wchar_t *>(text.utf16()); }

    void listen()
    {
        ResetEvent(m_connected);
        m_overlapped = {};
        m_overlapped.hEvent = m_connected;
        // A client that came before the wait began is reported at once.
        m_clientWaiting = !ConnectNamedPipe(m_pipe, &m_overlapped) && GetLastError() == ERROR_PIPE_CONNECTED;
    }

    QString m_path;
    HANDLE m_pipe;
    HANDLE m_connected;
    OVERLAPPED m_overlapped{};
    bool m_clientWaiting = false;
    int m_connections = 0;
};

// Holds the file open, sharing nothing, until its input closes.
int holdLocked(const QString &path)
{
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return 1;
    std::fputs("locked\n", stdout);
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
    CloseHandle(handle);
    return 0;
}

// What a copy of this program run from elsewhere finds: its folder, and
// whether the cue beside it opens.
int reportCueLookup()
{
    const QString directory = applicationDirectory();
    const QString message = openMessage(directory + QStringLiteral("1.wav"));
    const QByteArray report = (directory + u'|' + (message.isEmpty() ? QStringLiteral("opened") : message)).toUtf8();
    std::fwrite(report.constData(), 1, size_t(report.size()), stdout);
    return 0;
}

} // namespace

class TestCueFileWin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusesOrReports_data();
    void refusesOrReports();
    void neverConnectsToPipe_data();
    void neverConnectsToPipe();
    void fileLockedByAnotherProcess();
    void opensAtDriveRoot();
    void programInUnicodeFolderFindsItsCue();

private:
    QString nativePath(const QString &name) const { return QDir::toNativeSeparators(m_dir.filePath(name)); }
    static QString pipeName() { return QStringLiteral("tambrisk-test-%1").arg(GetCurrentProcessId()); }

    QTemporaryDir m_dir;
};

void TestCueFileWin::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkpath(unicodeFolder));
    QVERIFY(writeToneWav(m_dir.filePath(unicodeFolder + QStringLiteral("/1.wav")), 0.1));
    QVERIFY(writeToneWav(m_dir.filePath(QStringLiteral("cue.wav")), 0.1));
}

// Empty expected: the cue opens.
void TestCueFileWin::refusesOrReports_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    const QString folder = nativePath(QStringLiteral("1.wav"));
    QVERIFY(QDir().mkdir(folder));
    const QString inFolder = nativePath(QStringLiteral("NUL"));
    const QString com = nativePath(QStringLiteral("COM1"));
    const QString missing = nativePath(QStringLiteral("missing.wav"));
    const QString unicode = nativePath(unicodeFolder + QStringLiteral("/1.wav"));
    QTest::newRow("folder named 1.wav") << folder << notRegular(folder);
    QTest::newRow("NUL in a folder") << inFolder << notRegular(inFolder);
    QTest::newRow("COM1 in a folder") << com << notRegular(com);
    QTest::newRow("CON") << QStringLiteral("CON") << notRegular(QStringLiteral("CON"));
    QTest::newRow("pipe namespace") << QStringLiteral(R"(\\.\pipe\tambrisk-none)")
                                    << notRegular(QStringLiteral(R"(\\.\pipe\tambrisk-none)"));
    const QString nulWithExtension = nativePath(QStringLiteral("nul.wav"));
    QTest::newRow("NUL with an extension") << nulWithExtension << notRegular(nulWithExtension);
    // The object namespaces reach devices by their own names, and drives as
    // volumes; only a drive's or a share's files are let through.
    for (const QString &device : {QStringLiteral(R"(\\?\NUL)"), QStringLiteral(R"(\\?\COM1)"),
                                  QStringLiteral(R"(\??\NUL)"), QStringLiteral(R"(\\?\C:)"),
                                  QStringLiteral(R"(\\?\GLOBALROOT\Device\Null)"),
                                  QStringLiteral(R"(\\?\UNC\localhost\share\CON)")})
        QTest::newRow(qPrintable(device)) << device << notRegular(device);
    const QString objectPath = QStringLiteral(R"(\\?\)") + nativePath(QStringLiteral("cue.wav"));
    QTest::newRow("a drive's file in the object namespace") << objectPath << QString();
    QTest::newRow("missing") << missing << systemReason(missing, ERROR_FILE_NOT_FOUND);
    QTest::newRow("spaces and Chinese characters") << unicode << QString();
}

void TestCueFileWin::refusesOrReports()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(openMessage(path), expected);
}

void TestCueFileWin::neverConnectsToPipe_data()
{
    QTest::addColumn<QString>("path");
    // Opened through a symbolic link named 1.wav that points at the path.
    QTest::addColumn<bool>("throughLink");

    const QString name = pipeName();
    QTest::newRow("device namespace") << QStringLiteral(R"(\\.\pipe\)") + name << false;
    QTest::newRow("object namespace") << QStringLiteral(R"(\\?\pipe\)") + name << false;
    QTest::newRow("object manager's own prefix") << QStringLiteral(R"(\??\pipe\)") + name << false;
    QTest::newRow("pipe device from the root") << QStringLiteral(R"(\\?\GLOBALROOT\Device\NamedPipe\)") + name
                                               << false;
    QTest::newRow("share of this host") << QStringLiteral(R"(\\localhost\pipe\)") + name << false;
    QTest::newRow("share of the loopback address") << QStringLiteral(R"(\\127.0.0.1\pipe\)") + name << false;
    QTest::newRow("share in the object namespace") << QStringLiteral(R"(\\?\UNC\localhost\PIPE\)") + name << false;
    QTest::newRow("forward slashes") << QStringLiteral("//?/pipe/") + name << false;
    QTest::newRow("symbolic link to the pipe") << QStringLiteral(R"(\\.\pipe\)") + name << true;
}

// Opening a pipe connects to its server: neither opening a cue nor telling
// its file apart may go that far.
void TestCueFileWin::neverConnectsToPipe()
{
    QFETCH(QString, path);
    QFETCH(bool, throughLink);
    PipeServer server(pipeName());
    QVERIFY(server.isListening());
    if (throughLink) {
        const QString link = nativePath(QStringLiteral("link/1.wav"));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("link")));
        QFile::remove(link);
        if (!CreateSymbolicLinkW(reinterpret_cast<const wchar_t *>(link.utf16()),
                                 reinterpret_cast<const wchar_t *>(path.utf16()),
                                 SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
            QSKIP(qPrintable(QStringLiteral("no symbolic link here: ") + qt_error_string(int(GetLastError()))));
        path = link;
    }

    // Through a link, Windows refuses the link itself; Wine, which has no
    // links to pipes, finds nothing there. Neither may go on to the pipe.
    const QString message = openMessage(path);
    const QByteArray identity = fileIdentity(path);
    if (throughLink) {
        QVERIFY(!message.isEmpty());
    } else {
        QCOMPARE(message, notRegular(path));
        QVERIFY(identity.isEmpty());
    }
    QCOMPARE(server.connections(), 0);
    // And the server does see a client that connects.
    QVERIFY(server.connectClient());
    QCOMPARE(server.connections(), 1);
}

// Another program may hold a cue open for a while, as an editor or a virus
// scanner does: the player says so and opens the cue once it is let go.
void TestCueFileWin::fileLockedByAnotherProcess()
{
    const QString path = nativePath(QStringLiteral("cue.wav"));
    QProcess holder;
    holder.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(lockMode), path});
    QVERIFY(holder.waitForReadyRead(30'000));
    QCOMPARE(holder.readLine().trimmed(), "locked");

    CuePlayer player;
    player.setFileName(path);
    QCOMPARE(openFailure(player), systemReason(path, ERROR_SHARING_VIOLATION));

    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(30'000));
    QCOMPARE(holder.exitCode(), 0);
    QVERIFY_THROWS_NO_EXCEPTION(player.open());
    QVERIFY(player.isOpen());
}

// A program at the root of a drive looks for its cues there. The test's
// own prefix lets anyone write to C:\.
void TestCueFileWin::opensAtDriveRoot()
{
    const QString root = directoryWithSeparator(QStringLiteral("C:/"));
    QCOMPARE(root, QStringLiteral("C:\\"));
    const QString name = QStringLiteral("tambrisk-%1.wav").arg(GetCurrentProcessId());
    QVERIFY(writeToneWav(root + name, 0.1));
    const QString message = openMessage(root + name);
    QFile::remove(root + name);
    QCOMPARE(message, QString());
}

void TestCueFileWin::programInUnicodeFolderFindsItsCue()
{
    const QString folder = m_dir.filePath(unicodeFolder);
    const QString copy = folder + QStringLiteral("/tambrisk test.exe");
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    QProcess program;
    program.start(copy, {QString::fromLatin1(lookupMode)});
    QVERIFY2(program.waitForFinished(30'000), qPrintable(program.errorString()));
    QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()),
             QDir::toNativeSeparators(folder) + u'\\' + QStringLiteral("|opened"));
}

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], lockMode) == 0)
        return holdLocked(QCoreApplication::arguments().at(2));
    if (argc == 2 && qstrcmp(argv[1], lookupMode) == 0)
        return reportCueLookup();
    TestCueFileWin test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_cuefile_win.moc"
