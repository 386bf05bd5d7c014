// SPDX-License-Identifier: MIT
#include "clocktext.h"
#include "localetimeformat.h"

#include <QLocale>
#include <QTest>

using Marker = TimeFormat::Marker;

namespace {

// Builds a TimeFormat from just the parts a row cares about. The marker comes before the separator
// here but after it in TimeFormat, so keep the two orders apart. The default texts matter even
// without a marker: the "C" row of fromLocale_data() expects "am" and "pm".
TimeFormat format(bool leadingZero, Marker marker = Marker::None, QChar separator = u':',
                  const QString &am = QStringLiteral("am"), const QString &pm = QStringLiteral("pm"))
{
    return TimeFormat{leadingZero, separator, marker, am, pm};
}

} // namespace

// QTest::addColumn() and QFETCH carry values by their metatype, so TimeFormat needs this before it
// can be a column.
Q_DECLARE_METATYPE(TimeFormat)

class TestClockText : public QObject
{
    Q_OBJECT

private slots:
    void clockText_data();
    void clockText();
    void fromLocale_data();
    void fromLocale();
};

void TestClockText::clockText_data()
{
    QTest::addColumn<TimeFormat>("format");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("expected");

    const TimeFormat usual = format(false);
    QTest::newRow("30") << usual << 30 << "0:00:30";
    QTest::newRow("300") << usual << 300 << "0:05:00";
    QTest::newRow("3600") << usual << 3600 << "1:00:00";
    QTest::newRow("0") << usual << 0 << "0:00:00";
    // 100000 - 86400 leaves 13600 seconds, which is 3 hours, 46 minutes and 40 seconds.
    QTest::newRow("100000 wraps past a day") << usual << 100000 << "3:46:40";
    QTest::newRow("-5 shows its absolute value") << usual << -5 << "0:00:05";
    QTest::newRow("one day is midnight") << usual << 86400 << "0:00:00";
    QTest::newRow("last second of a day") << usual << 86399 << "23:59:59";
    // The absolute value, 2147483648, does not fit in an int, so negating the count as an int
    // would overflow. Modulo 86400 it leaves 11648, or 3:14:08; the largest int is one less and
    // gives 3:14:07.
    QTest::newRow("most negative count") << usual << std::numeric_limits<int>::min() << "3:14:08";
    QTest::newRow("largest count") << usual << std::numeric_limits<int>::max() << "3:14:07";

    const TimeFormat zero = format(true);
    QTest::newRow("hh pads hours") << zero << 30 << "00:00:30";
    QTest::newRow("hh keeps two digits") << zero << 36000 << "10:00:00";

    const TimeFormat after = format(false, Marker::AfterSeconds, u':', QStringLiteral("AM"), QStringLiteral("PM"));
    // Hours 0 and 12 both read 12 on a 12-hour clock, and only the marker tells them apart. The
    // rows on either side of 43200 pin the switch from AM to PM.
    QTest::newRow("12h midnight is 12 am") << after << 0 << "12:00:00 AM";
    QTest::newRow("12h morning") << after << 3600 << "1:00:00 AM";
    QTest::newRow("12h before noon") << after << 43199 << "11:59:59 AM";
    QTest::newRow("12h noon is 12 pm") << after << 43200 << "12:00:00 PM";
    QTest::newRow("12h afternoon") << after << 46800 << "1:00:00 PM";

    const TimeFormat before = format(true, Marker::BeforeHours, u':', QStringLiteral("上午"), QStringLiteral("下午"));
    // The marker stands first, followed by a blank, and the leading-zero rule then applies to the
    // 12-hour value: 79200 seconds is hour 22, shown as 10.
    QTest::newRow("marker before hours") << before << 30 << "上午 12:00:30";
    QTest::newRow("marker before, afternoon") << before << 79200 << "下午 10:00:00";

    QTest::newRow("locale separator") << format(false, Marker::None, u'.') << 3723 << "1.02.03";
}

void TestClockText::clockText()
{
    QFETCH(TimeFormat, format);
    QFETCH(int, seconds);
    QFETCH(QString, expected);
    // The leading :: is needed because the test method of the same name hides the free function.
    QCOMPARE(::clockText(seconds, format), expected);
}

void TestClockText::fromLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<TimeFormat>("expected");

    QTest::newRow("C: the usual 24-hour clock") << "C" << format(false);
    QTest::newRow("en_US: 12-hour, marker after") << "en_US"
                                                  << format(false, Marker::AfterSeconds, u':', "AM", "PM");
    QTest::newRow("de_DE: leading zero") << "de_DE" << format(true, Marker::None, u':', "AM", "PM");
    // The marker texts are expected even where the locale's time shows no marker.
    QTest::newRow("zh_CN") << "zh_CN" << format(true, Marker::None, u':', "上午", "下午");
    // Text between the hours and minutes that is no plain separator must fall back to the colon;
    // the fr_CA row checks the same for a quoted literal.
    QTest::newRow("ja_JP: 時 is no separator") << "ja_JP" << format(false, Marker::None, u':', "午前", "午後");
    QTest::newRow("ko_KR: marker before") << "ko_KR" << format(false, Marker::BeforeHours, u':', "오전", "오후");
    QTest::newRow("fi_FI: dot separator") << "fi_FI" << format(false, Marker::None, u'.', "ap.", "ip.");
    QTest::newRow("fr_CA: quoted literal") << "fr_CA" << format(true, Marker::None, u':', "a.m.", "p.m.");
}

void TestClockText::fromLocale()
{
    QFETCH(QString, locale);
    QFETCH(TimeFormat, expected);
    const TimeFormat actual = timeFormatFromLocale(QLocale(locale));
    // Comparing field by field makes a failure name the part that differs.
    QCOMPARE(actual.leadingZeroHour, expected.leadingZeroHour);
    QCOMPARE(actual.marker, expected.marker);
    QCOMPARE(actual.separator, expected.separator);
    QCOMPARE(actual.morningText, expected.morningText);
    QCOMPARE(actual.afternoonText, expected.afternoonText);
}

QTEST_GUILESS_MAIN(TestClockText)
#include "tst_clocktext.moc"
