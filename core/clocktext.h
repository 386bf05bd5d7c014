// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QString>

// The long time format reduced to what the clock line can vary:
// the hour field, the separator and an optional 12-hour marker.
struct TimeFormat
{
    enum class Marker { None, BeforeHours, AfterSeconds };

    bool leadingZeroHour = false;   // "hh" rather than "h"
    QChar separator = u':';
    Marker marker = Marker::None;
    QString morningText = QStringLiteral("am");
    QString afternoonText = QStringLiteral("pm");

    friend bool operator==(const TimeFormat &, const TimeFormat &) = default;
};

// The clock line for a count of seconds: the count taken as a fraction of a
// day and printed as a time of day, so it shows |count| modulo one day.
QString clockText(int seconds, const TimeFormat &format);
