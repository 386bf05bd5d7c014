// SPDX-License-Identifier: MIT
#include "integerconversion.h"

#include "apperror.h"

#include <QStringView>

#include <optional>

namespace {

std::optional<quint32> decimalDigit(QChar c)
{
    // Only ASCII digits: QChar::isDigit() would accept other scripts too.
    if (c >= u'0' && c <= u'9')
        return quint32(c.unicode() - u'0');
    return std::nullopt;
}

std::optional<quint32> hexDigit(QChar c)
{
    if (const auto digit = decimalDigit(c))
        return digit;
    if (c >= u'a' && c <= u'f')
        return quint32(c.unicode() - u'a' + 10);
    if (c >= u'A' && c <= u'F')
        return quint32(c.unicode() - u'A' + 10);
    return std::nullopt;
}

qsizetype hexPrefixLength(QStringView text)
{
    if (text.startsWith(u"0x") || text.startsWith(u"0X"))
        return 2;
    if (text.startsWith(u'$') || text.startsWith(u'x') || text.startsWith(u'X'))
        return 1;
    return 0;
}

// Gives up as soon as the value passes the limit, so no number of digits
// can overflow the accumulator.
std::optional<quint32> decimalMagnitude(QStringView digits, quint32 limit)
{
    if (digits.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (QChar c : digits) {
        const auto digit = decimalDigit(c);
        if (!digit)
            return std::nullopt;
        value = value * 10 + *digit;
        if (value > limit)
            return std::nullopt;
    }
    return quint32(value);
}

// Unsigned arithmetic wraps, so only the low 32 bits of a long pattern count.
std::optional<quint32> hexPattern(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    quint32 value = 0;
    for (QChar c : digits) {
        const auto digit = hexDigit(c);
        if (!digit)
            return std::nullopt;
        value = value * 16 + *digit;
    }
    return value;
}

} // namespace

int textToInteger(const QString &text)
{
    QStringView rest(text);
    while (rest.startsWith(u' '))
        rest = rest.sliced(1);
    const bool negative = rest.startsWith(u'-');
    if (negative || rest.startsWith(u'+'))
        rest = rest.sliced(1);

    const quint32 limit = negative ? 2147483648u : 2147483647u;
    const qsizetype prefixLength = hexPrefixLength(rest);
    const std::optional<quint32> magnitude = prefixLength > 0
            ? hexPattern(rest.sliced(prefixLength))
            : decimalMagnitude(rest, limit);
    if (!magnitude)
        throw AppError(QStringLiteral("'%1' is not a valid integer value").arg(text));

    // Negating in unsigned arithmetic wraps, and the conversion to int is
    // modular, so "-$80000000" and "-2147483648" need no special case.
    return static_cast<int>(negative ? 0u - *magnitude : *magnitude);
}
