// SPDX-License-Identifier: MIT
#include "localetimeformat.h"

#include <QLocale>

#include <optional>

namespace {

// One field of a Qt date-time format: a run of the same unquoted letter,
// or a single literal character (quoted text is skipped whole).
struct FormatField
{
    QChar symbol;
    qsizetype length = 1;
    bool literal = false;
};

// Splits "h:mm AP" into h, ":", mm (length 2), " ", A and P. A and P are separate fields because a
// run holds one letter only.
QList<FormatField> fieldsOf(const QString &format)
{
    QList<FormatField> fields;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            const qsizetype close = format.indexOf(u'\'', i + 1);
            // A lone quote stands in for the quoted text, so that separatorAfterHours() sees
            // something between the hours and what follows, and rejects it. An unclosed quote
            // swallows the rest of the format.
            fields.append({u'\'', 1, true});
            i = close < 0 ? format.size() : close + 1;
        } else if (c.isLetter() && c.unicode() < 0x80) {
            qsizetype run = 1;
            while (i + run < format.size() && format.at(i + run) == c)
                ++run;
            fields.append({c, run, false});
            i += run;
        } else {
            // Letters outside ASCII land here too, since they are never format codes.
            fields.append({c, 1, true});
            ++i;
        }
    }
    return fields;
}

bool isHourField(const FormatField &field)
{
    return !field.literal && (field.symbol == u'h' || field.symbol == u'H');
}

bool isMarkerField(const FormatField &field)
{
    // The A of "AP" is enough to find the marker; its P is left as a field nobody looks for.
    return !field.literal && (field.symbol == u'a' || field.symbol == u'A');
}

std::optional<QChar> separatorAfterHours(const QString &format)
{
    const QList<FormatField> fields = fieldsOf(format);
    for (qsizetype i = 0; i + 1 < fields.size(); ++i) {
        if (!isHourField(fields.at(i)))
            continue;
        const FormatField &next = fields.at(i + 1);
        const QChar c = next.symbol;
        // The quote must be ruled out by name, because it is punctuation and would otherwise pass
        // as a separator.
        if (next.literal && c != u'\'' && !c.isSpace() && !c.isLetterOrNumber())
            return c;
        // Only the first hour field counts; an unsuitable neighbour ends the search, and the
        // caller turns to its next source.
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

TimeFormat timeFormatFromLocale(const QLocale &locale)
{
    TimeFormat format;
    // Returning here keeps the defaults of TimeFormat, including its "am" and "pm".
    if (locale.language() == QLocale::C)
        return format;

    const QString longFormat = locale.timeFormat(QLocale::LongFormat);
    const QList<FormatField> fields = fieldsOf(longFormat);
    qsizetype hourIndex = -1;
    qsizetype markerIndex = -1;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // The first match is kept, so a later field of the same kind cannot move the index.
        if (hourIndex < 0 && isHourField(fields.at(i)))
            hourIndex = i;
        if (markerIndex < 0 && isMarkerField(fields.at(i)))
            markerIndex = i;
    }

    if (hourIndex >= 0) {
        const FormatField &hours = fields.at(hourIndex);
        format.leadingZeroHour = hours.length >= 2;
        // An "H" field means a 24-hour clock, so a marker beside it is ignored. For "AP h:mm:ss"
        // the marker index 0 lies below the hour index 3, which gives BeforeHours.
        if (markerIndex >= 0 && hours.symbol == u'h') {
            format.marker = markerIndex < hourIndex ? TimeFormat::Marker::BeforeHours
                                                    : TimeFormat::Marker::AfterSeconds;
        }
    }

    // The short format has the first say: "HH.mm" gives "." even if the long format uses ":".
    std::optional<QChar> separator = separatorAfterHours(locale.timeFormat(QLocale::ShortFormat));
    if (!separator)
        separator = separatorAfterHours(longFormat);
    format.separator = separator.value_or(u':');

    if (!locale.amText().isEmpty())
        format.morningText = locale.amText();
    if (!locale.pmText().isEmpty())
        format.afternoonText = locale.pmText();
    return format;
}
