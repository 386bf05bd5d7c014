// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Writes a 16-bit mono WAV file holding a quiet tone of that length.
// Returns false when the file cannot be written.
bool writeToneFile(const QString &path, double seconds);
