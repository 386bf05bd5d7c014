// SPDX-License-Identifier: MIT
#include "apperror.h"
#include "integerconversion.h"

#include <QTest>

#include <limits>

// Pins down which texts textToInteger() reads as an int and which it refuses with an AppError.
// Each data function feeds the test named after it: one compares the value returned, the other the
// message of the error thrown. The rows follow two different rules for size: decimal text has to
// fit the range of int, while hexadecimal text may have any length and keeps its low 32 bits.
class TestIntegerConversion : public QObject
{
    Q_OBJECT

private slots:
    void readsValidText_data();
    void readsValidText();
    void rejectsInvalidText_data();
    void rejectsInvalidText();
};

void TestIntegerConversion::readsValidText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    constexpr int max = std::numeric_limits<int>::max();
    constexpr int min = std::numeric_limits<int>::min();

    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("decimal") << "90" << 90;
    QTest::newRow("plus") << "+90" << 90;
    QTest::newRow("minus") << "-90" << -90;
    QTest::newRow("minus zero") << "-0" << 0;
    QTest::newRow("leading zeros are not octal") << "0090" << 90;
    QTest::newRow("leading blanks") << "   90" << 90;
    QTest::newRow("leading blanks before sign") << "  -7" << -7;
    QTest::newRow("largest") << "2147483647" << max;
    QTest::newRow("largest with plus") << "+2147483647" << max;
    QTest::newRow("smallest") << "-2147483648" << min;
    // Fifty digits, yet the value fits: the range check must go by the value, not by the length of
    // the text.
    QTest::newRow("many leading zeros") << QString(40, u'0') + "2147483647" << max;

    QTest::newRow("dollar prefix") << "$5A" << 90;
    QTest::newRow("x prefix") << "x5a" << 90;
    QTest::newRow("X prefix") << "X5A" << 90;
    QTest::newRow("0x prefix") << "0x5a" << 90;
    QTest::newRow("0X prefix") << "0X5A" << 90;
    QTest::newRow("hex zero") << "$0" << 0;
    QTest::newRow("lower hex digits") << "$abcdef" << 0xabcdef;
    QTest::newRow("upper hex digits") << "$ABCDEF" << 0xabcdef;
    QTest::newRow("hex digits 0-9") << "$1234567" << 0x1234567;
    QTest::newRow("hex with blanks first") << "  0x10" << 16;
    QTest::newRow("hex largest positive") << "$7FFFFFFF" << max;
    // Eight hex digits fill all 32 bits and are read as two's complement, so the top bit alone
    // gives the smallest int and all bits set give -1.
    QTest::newRow("hex sign bit") << "$80000000" << min;
    QTest::newRow("hex all bits") << "$FFFFFFFF" << -1;
    QTest::newRow("hex all bits but the lowest") << "0xfffffffe" << -2;
    QTest::newRow("minus before prefix") << "-$5A" << -90;
    QTest::newRow("plus before prefix") << "+$5A" << 90;
    QTest::newRow("blanks, minus, 0x") << " -0x10" << -16;
    // The sign applies to the value after wrapping: FFFFFFFF is -1, and its negation is 1.
    QTest::newRow("minus all bits") << "-$FFFFFFFF" << 1;
    // The smallest int has no positive counterpart, so negating it wraps round to itself.
    QTest::newRow("minus sign bit wraps") << "-$80000000" << min;
    // The ninth digit from the right, the leading 1, falls outside the low 32 bits and is lost.
    QTest::newRow("nine hex digits keep low bits") << "$123456789" << 0x23456789;
    QTest::newRow("low bits zero") << "$100000000" << 0;
    // Seventeen digits exceed even 64 bits. The low eight are FFFFFFF1, which is -15.
    QTest::newRow("long hex wraps") << "$FFFFFFFFFFFFFFFF1" << -15;
    QTest::newRow("very long hex") << "$" + QString(1000, u'F') << -1;
    QTest::newRow("many leading hex zeros") << "0x" + QString(40, u'0') + "FF" << 255;
}

void TestIntegerConversion::readsValidText()
{
    QFETCH(QString, text);
    QFETCH(int, expected);

    QCOMPARE(textToInteger(text), expected);
}

void TestIntegerConversion::rejectsInvalidText_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("letters") << "abc";
    QTest::newRow("empty") << "";
    QTest::newRow("blank only") << " ";
    QTest::newRow("lone plus") << "+";
    QTest::newRow("lone minus") << "-";
    QTest::newRow("blanks and sign") << "  -";
    QTest::newRow("lone dollar") << "$";
    QTest::newRow("lone x") << "x";
    QTest::newRow("lone 0x") << "0x";
    QTest::newRow("sign and lone prefix") << "-$";
    // Blanks are skipped in front of the number only; behind it they make the text invalid.
    QTest::newRow("trailing blank") << "90 ";
    QTest::newRow("blank inside") << "9 0";
    QTest::newRow("blank after sign") << "- 5";
    QTest::newRow("blank after prefix") << "$ 5";
    QTest::newRow("two signs") << "+-1";
    QTest::newRow("two minus signs") << "--1";
    // One step past either end of the range. Decimal text is refused there, where hexadecimal text
    // would wrap.
    QTest::newRow("just above largest") << "2147483648";
    QTest::newRow("just below smallest") << "-2147483649";
    // This is 2 to the power of 32, whose low 32 bits are 0, so a decimal reader that wrapped
    // would wrongly accept it as zero.
    QTest::newRow("above 32 bits") << "4294967296";
    QTest::newRow("very long decimal") << QString(1000, u'9');
    // Only the plain space counts as a leading blank, not a tab, a newline or a no-break space.
    QTest::newRow("leading tab") << "\t5";
    QTest::newRow("leading newline") << "\n5";
    QTest::newRow("trailing newline") << "5\n";
    QTest::newRow("leading no-break space") << QStringLiteral("\u00A05");
    QTest::newRow("sign after prefix") << "0x-5";
    QTest::newRow("sign after dollar") << "$-5";
    QTest::newRow("two prefixes") << "0x$5";
    QTest::newRow("non-hex digit") << "$G";
    QTest::newRow("hex digit in decimal") << "12a";
    QTest::newRow("decimal point") << "1.0";
    QTest::newRow("exponent") << "1e3";
    // Unicode classes these characters as digits, but only 0 to 9 are accepted.
    QTest::newRow("full-width digits") << QStringLiteral("\uFF19\uFF10");
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0663");
    // Would be altered if the message were put together with a later arg() call over the inserted
    // text.
    QTest::newRow("placeholder characters") << "%1";
    // The message must hold the whole text, past a NUL too.
    QTest::newRow("embedded NUL") << QStringLiteral("5\u0000x");
}

void TestIntegerConversion::rejectsInvalidText()
{
    QFETCH(QString, text);

    try {
        const int value = textToInteger(text);
        // Reached only when nothing was thrown; the value shows how the text was misread.
        QFAIL(qPrintable(QStringLiteral("accepted as %1").arg(value)));
    } catch (const AppError &error) {
        // The text is quoted unchanged, blanks included. There is no full stop here, while the
        // message boxes expected in tst_options.cpp end with one.
        QCOMPARE(error.message(), "'" + text + "' is not a valid integer value");
    }
}

QTEST_GUILESS_MAIN(TestIntegerConversion)
#include "tst_integerconversion.moc"
