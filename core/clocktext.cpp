// SPDX-License-Identifier: MIT
#include "clocktext.h"

#include <cmath>
#include <cstdint>

namespace {

// Turns a count of seconds into clock text by way of milliseconds within a day, then splits that
// into hour, minute and second. The format decides the hour's padding, the separator and where the
// marker goes.
constexpr std::int64_t millisecondsPerDay = 86'400'000;

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

} // namespace

QString clockText(int seconds, const TimeFormat &format)
{
    // Day fraction to whole milliseconds, as a time-of-day value would be
    // decoded; exact for whole seconds.
    const double dayFraction = seconds / 86400.0;
    const auto milliseconds = static_cast<std::int64_t>(std::llround(dayFraction * millisecondsPerDay));
    // The sign is dropped and whole days fall away: -1 shows as 0:00:01, and 90000 seconds (25
    // hours) as 1:00:00.
    const std::int64_t timeOfDay = std::llabs(milliseconds) % millisecondsPerDay;

    const int totalSeconds = static_cast<int>(timeOfDay / 1000);
    int hour = totalSeconds / 3600;
    const int minute = totalSeconds / 60 % 60;
    const int second = totalSeconds % 60;

    const bool twelveHour = format.marker != TimeFormat::Marker::None;
    // The marker must be chosen from the 24-hour value, before the reduction below makes 1 and 13
    // alike.
    const QString marker = hour < 12 ? format.morningText : format.afternoonText;
    if (twelveHour) {
        // Hours 0 and 12 both become 12, and 13 becomes 1.
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }

    const QString hourText = format.leadingZeroHour ? twoDigits(hour) : QString::number(hour);
    const QString time = hourText + format.separator + twoDigits(minute) + format.separator + twoDigits(second);

    switch (format.marker) {
    case TimeFormat::Marker::BeforeHours:
        return marker + u' ' + time;
    case TimeFormat::Marker::AfterSeconds:
        return time + u' ' + marker;
    case TimeFormat::Marker::None:
        break;
    }
    return time;
}
