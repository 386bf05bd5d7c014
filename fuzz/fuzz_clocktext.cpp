// SPDX-License-Identifier: MIT
// clockText() for any count and any format: the text must read back as the
// count's time of day, with the format's hour field, separator and marker.
#include "clocktext.h"
#include "printable.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr std::int64_t secondsPerDay = 86400;

std::optional<int> digitsValue(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    int value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// The hour field: two digits for "hh", else no padding.
std::optional<int> hourValue(QStringView digits, bool leadingZero)
{
    if (digits.size() > 2 || (leadingZero && digits.size() != 2))
        return std::nullopt;
    const std::optional<int> value = digitsValue(digits);
    if (!leadingZero && value && digits.size() == 2 && *value < 10)
        return std::nullopt;
    return value;
}

// "H<sep>MM<sep>SS" as seconds from midnight; the hour as written.
std::optional<std::int64_t> readTime(QStringView time, const TimeFormat &format, int &hour)
{
    if (time.size() < 7 || time.at(time.size() - 3) != format.separator
        || time.at(time.size() - 6) != format.separator)
        return std::nullopt;
    const std::optional<int> hours = hourValue(time.first(time.size() - 6), format.leadingZeroHour);
    const std::optional<int> minutes = digitsValue(time.sliced(time.size() - 5, 2));
    const std::optional<int> seconds = digitsValue(time.last(2));
    if (!hours || !minutes || !seconds || *minutes > 59 || *seconds > 59)
        return std::nullopt;
    hour = *hours;
    return std::int64_t(*minutes) * 60 + *seconds;
}

// The time of day the text stands for; a 12-hour text is read with the
// morning's marker, or the afternoon's when afternoon is set.
std::optional<std::int64_t> readBack(const QString &text, const TimeFormat &format, bool afternoon)
{
    QStringView time(text);
    const QString marker = afternoon ? format.afternoonText : format.morningText;
    if (format.marker == TimeFormat::Marker::BeforeHours) {
        if (!text.startsWith(marker + u' '))
            return std::nullopt;
        time = time.sliced(marker.size() + 1);
    } else if (format.marker == TimeFormat::Marker::AfterSeconds) {
        if (!text.endsWith(u' ' + marker))
            return std::nullopt;
        time = time.first(text.size() - marker.size() - 1);
    }

    int hour = 0;
    const std::optional<std::int64_t> minutesAndSeconds = readTime(time, format, hour);
    if (!minutesAndSeconds)
        return std::nullopt;
    if (format.marker == TimeFormat::Marker::None) {
        if (hour > 23)
            return std::nullopt;
        return hour * 3600 + *minutesAndSeconds;
    }
    if (hour < 1 || hour > 12)
        return std::nullopt;
    return (hour % 12 + (afternoon ? 12 : 0)) * 3600 + *minutesAndSeconds;
}

QString textOf(FuzzedDataProvider &input)
{
    return QString::fromStdString(input.ConsumeRandomLengthString(16));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const int count = input.ConsumeIntegral<int>();
    TimeFormat format;
    format.leadingZeroHour = input.ConsumeBool();
    format.separator = QChar(input.ConsumeIntegral<char16_t>());
    format.marker = static_cast<TimeFormat::Marker>(input.ConsumeIntegralInRange(0, 2));
    format.morningText = textOf(input);
    format.afternoonText = textOf(input);

    const QString text = clockText(count, format);
    const std::int64_t timeOfDay = (count < 0 ? -std::int64_t(count) : std::int64_t(count)) % secondsPerDay;
    if (readBack(text, format, timeOfDay >= secondsPerDay / 2) != timeOfDay) {
        std::fprintf(stderr, "clockText(%d) gave \"%s\"\n", count, printable(text).constData());
        std::abort();
    }
    return 0;
}
