// SPDX-License-Identifier: MIT
#include "cuefile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The path comes first so that the box says which of the cues failed.
QString openFailureText(const QString &path, const QString &reason)
{
    return QStringLiteral("'%1': %2").arg(path, reason);
}

QString libsndfileText(int code)
{
    const char *text = code != SF_ERR_NO_ERROR ? sf_error_number(code) : nullptr;
    return text && *text ? QString::fromUtf8(text) : QStringLiteral("Unknown error code");
}

// libsndfile's own classes of what it found in a file's contents; its
// system error and its more specific codes (some of which stand for a
// failed read or allocation) are not.
bool isContentsFailure(int code)
{
    return code == SF_ERR_UNRECOGNISED_FORMAT || code == SF_ERR_MALFORMED_FILE || code == SF_ERR_UNSUPPORTED_ENCODING;
}

QByteArray identityOf(const struct stat &status)
{
    const auto time = [](const timespec &at) {
        return QByteArray::number(qint64(at.tv_sec)) + '.' + QByteArray::number(qint64(at.tv_nsec));
    };
    return QByteArray::number(quint64(status.st_dev)) + ':' + QByteArray::number(quint64(status.st_ino)) + ':'
           + QByteArray::number(qint64(status.st_size)) + ':' + time(status.st_mtim) + ':' + time(status.st_ctim);
}

CueOpenError notRegularFile(const QString &path)
{
    return CueOpenError(QStringLiteral("'%1' is not a regular file").arg(path));
}

// Devices and FIFOs can block on open or read, or change state just by
// being opened, so they are refused by their status before any open, and
// again after it in case the path changed in between.
int openRegularFile(const QString &path, struct stat &status)
{
    const QByteArray nativePath = QFile::encodeName(path);
    if (::stat(nativePath.constData(), &status) == 0 && !S_ISREG(status.st_mode))
        throw notRegularFile(path);

    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // The system's reason is what libsndfile itself reports for a system error.
    if (fd < 0)
        throw CueOpenError(openFailureText(path, QString::fromLocal8Bit(std::strerror(errno))));
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        throw notRegularFile(path);
    }
    return fd;
}

} // namespace

QByteArray cueFileIdentity(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return identityOf(status);
}

CueFile::CueFile(const QString &path)
{
    struct stat status;
    const int fd = openRegularFile(path, status);
    // libsndfile owns the descriptor from here on, on failure as well.
    m_file = sf_open_fd(fd, SFM_READ, &m_info, SF_TRUE);
    if (!m_file) {
        const int code = sf_error(nullptr);
        throw CueOpenError(openFailureText(path, libsndfileText(code)),
                           isContentsFailure(code) ? identityOf(status) : QByteArray());
    }
}

CueFile::~CueFile()
{
    sf_close(m_file);
}

int CueFile::channels() const
{
    return m_info.channels;
}

int CueFile::sampleRate() const
{
    return m_info.samplerate;
}

qsizetype CueFile::read(float *samples, qsizetype frameCount)
{
    return qMax<sf_count_t>(sf_readf_float(m_file, samples, frameCount), 0);
}
