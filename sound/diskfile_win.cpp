// SPDX-License-Identifier: MIT
#include <windows.h>

#include "devicepaths_win.h"
#include "diskfile.h"

#include <QDir>

#include <algorithm>
#include <string>
#include <utility>

namespace {

std::wstring nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

QString systemErrorText(DWORD code)
{
    return qt_error_string(int(code)).trimmed();
}

// Closes the handle when leaving the scope, thrown out of or not, unless
// it was handed on.
class OwnedHandle
{
public:
    explicit OwnedHandle(HANDLE handle)
        : m_handle(handle)
    {
    }
    ~OwnedHandle()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    OwnedHandle(OwnedHandle &&other) noexcept
        : m_handle(other.release())
    {
    }
    OwnedHandle &operator=(OwnedHandle &&) = delete;

    HANDLE get() const { return m_handle; }
    HANDLE release() { return std::exchange(m_handle, INVALID_HANDLE_VALUE); }

private:
    HANDLE m_handle;
};

// libsndfile reads the very handle that was checked, through these.
sf_count_t handleLength(void *handle)
{
    LARGE_INTEGER size;
    return GetFileSizeEx(HANDLE(handle), &size) ? size.QuadPart : -1;
}

sf_count_t handleSeek(sf_count_t offset, int whence, void *handle)
{
    const DWORD method = whence == SEEK_SET ? FILE_BEGIN : whence == SEEK_CUR ? FILE_CURRENT : FILE_END;
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER position;
    return SetFilePointerEx(HANDLE(handle), distance, &position, method) ? position.QuadPart : -1;
}

sf_count_t handleRead(void *data, sf_count_t count, void *handle)
{
    DWORD read = 0;
    const DWORD wanted = DWORD(std::min<sf_count_t>(count, 1 << 30));
    return ReadFile(HANDLE(handle), data, wanted, &read, nullptr) ? sf_count_t(read) : 0;
}

sf_count_t handleWrite(const void *, sf_count_t, void *)
{
    return 0;
}

sf_count_t handleTell(void *handle)
{
    return handleSeek(0, SEEK_CUR, handle);
}

SF_VIRTUAL_IO handleIo{handleLength, handleSeek, handleRead, handleWrite, handleTell};

// A link or a junction was opened as itself, not what it names, which may
// be a pipe: such a name is refused. Other reparse points keep their data
// in place (cloud and deduplicated files) and are read through their
// filters, by the same file.
OwnedHandle checkedDiskFile(const QString &path, OwnedHandle handle)
{
    if (GetFileType(handle.get()) != FILE_TYPE_DISK)
        throw notRegularFile(path);
    FILE_ATTRIBUTE_TAG_INFO tag;
    if (!GetFileInformationByHandleEx(handle.get(), FileAttributeTagInfo, &tag, sizeof tag))
        throw openFailure(path, systemErrorText(GetLastError()));
    if (!(tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return handle;
    if (IsReparseTagNameSurrogate(tag.ReparseTag))
        throw notRegularFile(path);
    OwnedHandle data(ReOpenFile(handle.get(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, 0));
    if (data.get() == INVALID_HANDLE_VALUE)
        throw openFailure(path, systemErrorText(GetLastError()));
    if (GetFileType(data.get()) != FILE_TYPE_DISK)
        throw notRegularFile(path);
    return data;
}

} // namespace

SoundFile openRegularSoundFile(const QString &path, SF_INFO *info)
{
    const std::wstring native = nativePath(path);
    if (namesDevice(native))
        throw notRegularFile(path);
    // A folder cannot be opened as a file at all; say what it is instead of
    // "access denied".
    const DWORD attributes = GetFileAttributesW(native.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw notRegularFile(path);

    // What was opened is asked for its type too, in case the path changed
    // in between.
    OwnedHandle opened(CreateFileW(native.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (opened.get() == INVALID_HANDLE_VALUE)
        throw openFailure(path, systemErrorText(GetLastError()));
    OwnedHandle handle = checkedDiskFile(path, std::move(opened));
    // Not sf_open_fd: libsndfile would close the handle behind a C runtime
    // descriptor and leave the descriptor's slot taken for good.
    SNDFILE *file = sf_open_virtual(&handleIo, SFM_READ, info, handle.get());
    if (!file)
        return {};
    return SoundFile(file, [reading = handle.release()](SNDFILE *decoder) {
        sf_close(decoder);
        CloseHandle(reading);
    });
}

QByteArray fileIdentity(const QString &path)
{
    // Not even a query of a device: it would open it, or connect to a pipe.
    const std::wstring native = nativePath(path);
    if (namesDevice(native))
        return {};
    // A link is told apart as itself: what it names may be a pipe.
    const OwnedHandle owned(CreateFileW(native.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    const HANDLE handle = owned.get();
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    // In case the path changed since it was looked at.
    if (GetFileType(handle) != FILE_TYPE_DISK)
        return {};
    BY_HANDLE_FILE_INFORMATION status;
    // The change time moves with the file's attributes and security too.
    FILE_BASIC_INFO times;
    if (!GetFileInformationByHandle(handle, &status)
        || !GetFileInformationByHandleEx(handle, FileBasicInfo, &times, sizeof times))
        return {};
    const auto join = [](DWORD high, DWORD low) { return QByteArray::number((quint64(high) << 32) | low); };
    return QByteArray::number(quint64(status.dwVolumeSerialNumber)) + ':'
           + join(status.nFileIndexHigh, status.nFileIndexLow) + ':'
           + join(status.nFileSizeHigh, status.nFileSizeLow) + ':'
           + join(status.ftLastWriteTime.dwHighDateTime, status.ftLastWriteTime.dwLowDateTime) + ':'
           + QByteArray::number(qint64(times.ChangeTime.QuadPart));
}
