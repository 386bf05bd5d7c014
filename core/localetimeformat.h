// SPDX-License-Identifier: MIT
#pragma once

#include "clocktext.h"

class QLocale;

// Reads the clock line's format off a locale's time formats:
// - hours: the long format's hour field ("H"/"h" or "HH"/"hh");
// - 12-hour marker: present when the long format has an "AP"/"ap" field and
//   a 12-hour "h"; placed before the hours when the field comes first;
// - separator: the character right after the hour field in the short format,
//   else in the long one, when it is punctuation or a symbol (never a letter
//   such as the Japanese "時", nor a blank or a quoted literal); ":" otherwise;
// - morning and afternoon texts: the locale's, "am"/"pm" when it has none.
// The C locale names no preference, so it gets the usual "h:mm:ss".
TimeFormat timeFormatFromLocale(const QLocale &locale);
