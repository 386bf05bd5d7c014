// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Whether the path names a device or a pipe rather than a file.
// Opening a device can change its state, and opening a pipe already
// connects to its server, so these are refused by their path before any
// open. Reserved names resolve to the device namespace "\\.\", where pipes
// live too; a path the system cannot resolve is refused as well.
bool namesDevice(const std::wstring &path);
