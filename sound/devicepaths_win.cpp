// SPDX-License-Identifier: MIT
#include "devicepaths_win.h"

#include <windows.h>

#include <string_view>

namespace {

// Ordinal comparison depends on no locale. The lengths are passed because a view need not end in a
// null. A failed call returns 0, so it counts as unequal.
bool equalsIgnoringCase(std::wstring_view text, std::wstring_view other)
{
    return CompareStringOrdinal(text.data(), int(text.size()), other.data(), int(other.size()), TRUE) == CSTR_EQUAL;
}

bool startsWithIgnoringCase(std::wstring_view text, std::wstring_view prefix)
{
    return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

std::wstring_view lastComponent(std::wstring_view path)
{
    const std::size_t separator = path.rfind(L'\\');
    // A path ending in a separator gives an empty name, which matches no device.
    return separator == std::wstring_view::npos ? path : path.substr(separator + 1);
}

// Windows drops trailing dots and blanks from names.
std::wstring_view withoutTrailingDots(std::wstring_view name)
{
    const std::size_t last = name.find_last_not_of(L". ");
    return last == std::wstring_view::npos ? std::wstring_view() : name.substr(0, last + 1);
}

// Reserved names (CON, NUL, COM1...) name devices whatever follows them:
// "nul.wav", "COM1:" and "con " too.
bool isDeviceName(std::wstring_view name)
{
    // The cut comes before the trim, so "COM1 .wav" becomes "COM1 " and then "COM1".
    name = withoutTrailingDots(name.substr(0, name.find_first_of(L".:")));
    for (const std::wstring_view device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"}) {
        if (equalsIgnoringCase(name, device))
            return true;
    }
    // Exactly four characters from here on, so name[3] below exists.
    if (name.size() != 4 || !(startsWithIgnoringCase(name, L"COM") || startsWithIgnoringCase(name, L"LPT")))
        return false;
    const wchar_t number = name[3];
    // Windows takes the superscript digits one, two and three as port numbers too.
    return (number >= L'0' && number <= L'9') || number == L'\u00b9' || number == L'\u00b2' || number == L'\u00b3';
}

// "host\share\..." of a UNC path. Every host serves its pipes and
// mailslots as shares.
bool namesDeviceOnShare(std::wstring_view unc)
{
    const std::size_t hostEnd = unc.find(L'\\');
    // A missing host or a host without a share names no file, so it is refused.
    if (hostEnd == 0 || hostEnd == std::wstring_view::npos)
        return true;
    const std::wstring_view afterHost = unc.substr(hostEnd + 1);
    // In "host\pipe.\x" the share is "pipe." and, once trimmed, matches below.
    const std::wstring_view share = withoutTrailingDots(afterHost.substr(0, afterHost.find(L'\\')));
    if (share.empty())
        return true;
    for (const std::wstring_view ipc : {L"pipe", L"mailslot", L"IPC$"}) {
        if (equalsIgnoringCase(share, ipc))
            return true;
    }
    return isDeviceName(lastComponent(afterHost));
}

// What follows "\\?\" or "\??\", which go to the system's objects as they
// are: only a drive's files and a share's are cue files.
bool namesDeviceInObjectPath(std::wstring_view path)
{
    // Setting bit 0x20 lowers an ASCII letter: 'C' (0x43) becomes 'c' (0x63). An empty path gives
    // 0, which fails the range test before substr(1, 2) could throw.
    const wchar_t drive = path.empty() ? L'\0' : wchar_t(path[0] | 0x20);
    if (drive >= L'a' && drive <= L'z' && path.substr(1, 2) == LR"(:\)")
        return isDeviceName(lastComponent(path));
    if (startsWithIgnoringCase(path, LR"(UNC\)"))
        return namesDeviceOnShare(path.substr(4));
    return true;
}

std::wstring fullPathName(const std::wstring &path)
{
    std::wstring full(MAX_PATH, L'\0');
    DWORD length = GetFullPathNameW(path.c_str(), DWORD(full.size()), full.data(), nullptr);
    // A buffer too small returns the size needed with the null, a success the length without it. A
    // result of 300 characters first returns 301, then 300.
    if (length > full.size()) {
        full.resize(length);
        length = GetFullPathNameW(path.c_str(), DWORD(full.size()), full.data(), nullptr);
    }
    // Failure, or a result that outgrew the second buffer, leaves an empty string, which
    // namesDevice refuses.
    full.resize(length <= full.size() ? length : 0);
    return full;
}

} // namespace

bool namesDevice(const std::wstring &path)
{
    // Tested on the path as given, since these prefixes bypass the resolving done below.
    for (const std::wstring_view objects : {LR"(\\?\)", LR"(\??\)"}) {
        if (path.starts_with(objects))
            return namesDeviceInObjectPath(std::wstring_view(path).substr(objects.size()));
    }
    const std::wstring full = fullPathName(path);
    // A path that gains an object prefix only by resolving is refused outright, even for a drive's
    // file.
    if (full.empty() || full.starts_with(LR"(\\.\)") || full.starts_with(LR"(\\?\)") || full.starts_with(LR"(\??\)"))
        return true;
    // Must follow the test above: "\\.\" also starts with two backslashes and would pass for a
    // host named ".".
    if (full.starts_with(LR"(\\)"))
        return namesDeviceOnShare(std::wstring_view(full).substr(2));
    return isDeviceName(lastComponent(full));
}
