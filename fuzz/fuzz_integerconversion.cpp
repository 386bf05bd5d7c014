// SPDX-License-Identifier: MIT
// textToInteger() against a slow reference of the same rules, on the bytes
// read both as Latin-1 and as UTF-8.
#include "apperror.h"
#include "integerconversion.h"
#include "printable.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// ASCII digits only; digits of other scripts are refused.
bool isDecimal(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isHex(char16_t c)
{
    return isDecimal(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Expects a character isHex() has accepted. Lower case lies above upper case, so one comparison
// tells them apart: 'c' gives 2 + 10 = 12.
int hexValue(char16_t c)
{
    if (isDecimal(c))
        return c - u'0';
    return (c >= u'a' ? c - u'a' : c - u'A') + 10;
}

// True for empty text, so callers test for that first.
template<typename Predicate>
bool allOf(const std::u16string &text, Predicate predicate)
{
    for (char16_t c : text) {
        if (!predicate(c))
            return false;
    }
    return true;
}

// Only the last eight digits make up a 32-bit pattern.
std::int64_t hexPattern(const std::u16string &digits)
{
    std::int64_t pattern = 0;
    const std::size_t first = digits.size() > 8 ? digits.size() - 8 : 0;
    for (std::size_t i = first; i < digits.size(); ++i)
        pattern = pattern * 16 + hexValue(digits[i]);
    return pattern;
}

// Leading zeros dropped, more than ten digits cannot be in range.
std::optional<std::int64_t> decimalMagnitude(const std::u16string &digits)
{
    const std::size_t firstNonZero = digits.find_first_not_of(u'0');
    if (firstNonZero == std::u16string::npos)
        return 0;
    // Ten digits may still exceed an int but fit in 64 bits; referenceValue() checks the exact
    // range.
    if (digits.size() - firstNonZero > 10)
        return std::nullopt;
    std::int64_t value = 0;
    for (std::size_t i = firstNonZero; i < digits.size(); ++i)
        value = value * 10 + (digits[i] - u'0');
    return value;
}

std::optional<int> referenceValue(const QString &text)
{
    const std::u16string units = text.toStdU16String();
    // Only leading spaces are skipped. One after the sign or the digits stays in the body and gets
    // the text refused.
    std::size_t start = units.find_first_not_of(u' ');
    if (start == std::u16string::npos)
        return std::nullopt;
    bool negative = false;
    if (units[start] == u'+' || units[start] == u'-') {
        negative = units[start] == u'-';
        ++start;
    }
    const std::u16string body = units.substr(start);

    // Longest prefix first, so that "0x" is not read as a decimal zero.
    for (const std::u16string prefix : {u"0x", u"0X", u"$", u"x", u"X"}) {
        if (body.compare(0, prefix.size(), prefix) != 0)
            continue;
        // A matched prefix settles the base: "$" without digits is refused, not tried as a
        // decimal.
        const std::u16string digits = body.substr(prefix.size());
        if (digits.empty() || !allOf(digits, isHex))
            return std::nullopt;
        constexpr std::int64_t modulus = std::int64_t(1) << 32;
        // Hex wraps as a 32-bit two's complement pattern: "$FFFFFFFF" is 4294967295, less
        // 4294967296 gives -1, and "-$1" ends there too. The remainder brings a negated zero back
        // from 4294967296 to 0.
        std::int64_t value = negative ? (modulus - hexPattern(digits)) % modulus : hexPattern(digits);
        if (value >= modulus / 2)
            value -= modulus;
        return int(value);
    }

    if (body.empty() || !allOf(body, isDecimal))
        return std::nullopt;
    const std::optional<std::int64_t> magnitude = decimalMagnitude(body);
    if (!magnitude)
        return std::nullopt;
    // The sign goes on before the range test, so -2147483648 is accepted while 2147483648 is
    // refused.
    const std::int64_t value = negative ? -*magnitude : *magnitude;
    if (value < -2147483648LL || value > 2147483647LL)
        return std::nullopt;
    return int(value);
}

// abort() is what makes the fuzzer report the input. As this never returns, check() can read
// expected right after testing it.
[[noreturn]] void mismatch(const QString &text, const char *what)
{
    std::fprintf(stderr, "textToInteger(\"%s\"): %s\n", printable(text).constData(), what);
    std::abort();
}

void check(const QString &text)
{
    const std::optional<int> expected = referenceValue(text);
    try {
        const int value = textToInteger(text);
        if (!expected)
            mismatch(text, "accepted text the rules refuse");
        if (value != *expected)
            mismatch(text, "wrong value");
    } catch (const AppError &error) {
        if (expected)
            mismatch(text, "refused text the rules accept");
        // A refusal must also quote the text unchanged, leading spaces included.
        if (error.message() != u'\'' + text + QStringLiteral("' is not a valid integer value"))
            mismatch(text, "wrong message");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto bytes = reinterpret_cast<const char *>(data);
    // Latin-1 turns each byte into one character up to U+00FF; UTF-8 also reaches other scripts'
    // digits and surrogate pairs, and puts replacement characters for malformed bytes.
    check(QString::fromLatin1(bytes, qsizetype(size)));
    check(QString::fromUtf8(bytes, qsizetype(size)));
    return 0;
}
