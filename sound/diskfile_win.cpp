// SPDX-License-Identifier: MIT
// libsndfile declares its wide-character open only when asked to, before
// its header is first read.
#include <windows.h>
#define ENABLE_SNDFILE_WINDOWS_PROTOTYPES 1
#include "diskfile.h"

#include <QDir>

#include <string>

namespace {

std::wstring nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// Reserved device names (CON, NUL, COM1...), in any folder, and the device
// namespace, where pipes live, resolve to "\\.\". Opening a pipe would
// already connect to its server.
bool namesDevice(const std::wstring &path)
{
    std::wstring full(MAX_PATH, L'\0');
    DWORD length = GetFullPathNameW(path.c_str(), DWORD(full.size()), full.data(), nullptr);
    if (length > full.size()) {
        full.resize(length);
        length = GetFullPathNameW(path.c_str(), DWORD(full.size()), full.data(), nullptr);
    }
    full.resize(length);
    return full.starts_with(LR"(\\.\)");
}

QString systemErrorText(DWORD code)
{
    return qt_error_string(int(code)).trimmed();
}

// Closes the handle when leaving the scope, thrown out of or not.
struct HandleCloser
{
    HANDLE handle;
    ~HandleCloser() { CloseHandle(handle); }
};

} // namespace

SNDFILE *openRegularSoundFile(const QString &path, SF_INFO *info)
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
    // in between. No deleting or renaming is shared, so the path keeps
    // naming this file while libsndfile opens it.
    const HANDLE handle = CreateFileW(native.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw openFailure(path, systemErrorText(GetLastError()));
    const HandleCloser closer{handle};
    if (GetFileType(handle) != FILE_TYPE_DISK)
        throw notRegularFile(path);
    // Not sf_open_fd: libsndfile would close the handle behind a C runtime
    // descriptor and leave the descriptor's slot taken for good.
    return sf_wchar_open(native.c_str(), SFM_READ, info);
}

QByteArray fileIdentity(const QString &path)
{
    // Not even a query of a device: it would open it, or connect to a pipe.
    const std::wstring native = nativePath(path);
    if (namesDevice(native))
        return {};
    const HANDLE handle = CreateFileW(native.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    const HandleCloser closer{handle};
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
