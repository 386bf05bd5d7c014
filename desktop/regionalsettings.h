// SPDX-License-Identifier: MIT
#pragma once

#include "clocktext.h"

class QCoreApplication;

// The clock line's format from the user's regional settings, as they are
// now: the default locale's time formats and morning and afternoon texts.
TimeFormat regionalTimeFormat();

// Delivers the system's announcement of changed regional settings to every
// top-level window as a QEvent::LocaleChange, where Qt does not do so
// itself; regionalTimeFormat() then gives the new settings.
void forwardRegionalSettingsChanges(QCoreApplication &application);
