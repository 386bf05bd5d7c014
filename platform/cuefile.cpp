// SPDX-License-Identifier: MIT
#include "cuefile.h"

#include "apperror.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The path comes first so that the box says which of the cues failed.
AppError openFailure(const QString &path, const QString &reason)
{
    return AppError(QStringLiteral("'%1': %2").arg(path, reason));
}

QString libsndfileText(int code)
{
    const char *text = code != SF_ERR_NO_ERROR ? sf_error_number(code) : nullptr;
    return text && *text ? QString::fromUtf8(text) : QStringLiteral("Unknown error code");
}

AppError notRegularFile(const QString &path)
{
    return AppError(QStringLiteral("'%1' is not a regular file").arg(path));
}

// Devices and FIFOs can block on open or read, or change state just by
// being opened, so they are refused by their status before any open, and
// again after it in case the path changed in between.
int openRegularFile(const QString &path)
{
    const QByteArray nativePath = QFile::encodeName(path);
    struct stat status;
    if (::stat(nativePath.constData(), &status) == 0 && !S_ISREG(status.st_mode))
        throw notRegularFile(path);

    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // The system's reason is what libsndfile itself reports for a system error.
    if (fd < 0)
        throw openFailure(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        throw notRegularFile(path);
    }
    return fd;
}

} // namespace

CueFile::CueFile(const QString &path)
{
    const int fd = openRegularFile(path);
    // libsndfile owns the descriptor from here on, on failure as well.
    m_file = sf_open_fd(fd, SFM_READ, &m_info, SF_TRUE);
    if (!m_file)
        throw openFailure(path, libsndfileText(sf_error(nullptr)));
}

CueFile::~CueFile()
{
    sf_close(m_file);
}

bool CueFile::rewind()
{
    return sf_seek(m_file, 0, SEEK_SET) == 0;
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
