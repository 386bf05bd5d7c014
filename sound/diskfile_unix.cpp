// SPDX-License-Identifier: MIT
#include "diskfile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The window needs descriptors to show anything new, an error box among
// them: the X server hands a new window's shared image over as one, and
// libxcb waits for good for one the system could not give, leaving the box
// unpainted and the window frozen. A cue never takes the last few.
constexpr rlim_t descriptorsKeptFree = 16;

// Descriptors are handed out lowest first, so all those below this one
// are taken.
bool leavesTooFewDescriptors(int fd)
{
    rlimit limit;
    return ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
           && rlim_t(fd) + descriptorsKeptFree >= limit.rlim_cur;
}

// Devices and FIFOs are refused by their status before any open, and again
// after it in case the path changed in between.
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
    if (leavesTooFewDescriptors(fd)) {
        ::close(fd);
        throw openFailure(path, QString::fromLocal8Bit(std::strerror(EMFILE)));
    }
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        throw notRegularFile(path);
    }
    return fd;
}

} // namespace

SoundFile openRegularSoundFile(const QString &path, SF_INFO *info)
{
    // libsndfile owns the descriptor from here on, on failure as well.
    return SoundFile(sf_open_fd(openRegularFile(path), SFM_READ, info, SF_TRUE), sf_close);
}

QByteArray fileIdentity(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    const auto time = [](const timespec &at) {
        return QByteArray::number(qint64(at.tv_sec)) + '.' + QByteArray::number(qint64(at.tv_nsec));
    };
    return QByteArray::number(quint64(status.st_dev)) + ':' + QByteArray::number(quint64(status.st_ino)) + ':'
           + QByteArray::number(qint64(status.st_size)) + ':' + time(status.st_mtim) + ':' + time(status.st_ctim);
}
