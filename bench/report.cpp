// SPDX-License-Identifier: MIT
#include "report.h"

#include <QJsonArray>
#include <QTextStream>

// Holds the figures of a run with the goals they are judged by, and renders them as a text table,
// Markdown rows and JSON. Rows and notes take the section that is current when they are added, so
// beginSection() has to come before them; errors belong to no section. Goal::isMetBy() makes the
// judgement for all three outputs and returns an empty optional where none is possible, which the
// texts show as "-" and the JSON as null.
Goal Goal::none()
{
    return {};
}

Goal Goal::atMost(double limit, const QString &text)
{
    Goal goal;
    goal.m_kind = Kind::AtMost;
    goal.m_limit = limit;
    goal.m_text = text;
    return goal;
}

// Fills limit and text through atMost() and changes only the kind, so a value equal to the limit
// misses here and is met there.
Goal Goal::below(double limit, const QString &text)
{
    Goal goal = atMost(limit, text);
    goal.m_kind = Kind::Below;
    return goal;
}

Goal Goal::within(double limit, const QString &text)
{
    Goal goal = atMost(limit, text);
    goal.m_kind = Kind::Within;
    return goal;
}

// A factor of 1.2 and a reference of 250 give a limit of 300 and the text "<= 1.2x ref"; a step of
// 1 makes that 301 and adds " + 1 step". A NaN reference makes the limit NaN and leaves the goal
// without a verdict.
Goal Goal::atMostTimes(double factor, double reference, double step)
{
    const QString text = QStringLiteral("<= %1x ref").arg(factor);
    return atMost(factor * reference + step, step > 0 ? text + QStringLiteral(" + 1 step") : text);
}

Goal Goal::atMostPlus(double reference, double margin, const QString &text)
{
    return atMost(reference + margin, text);
}

std::optional<bool> Goal::isMetBy(double value) const
{
    // Every comparison with NaN is false, so without this check a missing value or reference would
    // read as a missed goal.
    if (qIsNaN(value) || qIsNaN(m_limit))
        return std::nullopt;
    switch (m_kind) {
    case Kind::None:
        break;
    case Kind::AtMost:
        return value <= m_limit;
    case Kind::Below:
        return value < m_limit;
    case Kind::Within:
        // A value of -3 is met by a limit of 5, while -6 is not.
        return qAbs(value) <= m_limit;
    }
    return std::nullopt;
}

void Report::beginSection(const QString &title)
{
    m_section = title;
}

void Report::add(const Figure &figure)
{
    m_rows.append({m_section, figure});
}

void Report::addError(const QString &scenario, const QString &message)
{
    m_errors.append({scenario, message});
}

void Report::addNote(const QString &note)
{
    // Puts the section's number before the note: under "3. Start-up (median" and so on, it begins
    // with "3.".
    m_notes.append(m_section.section(u' ', 0, 0) + u' ' + note);
}

namespace {

QString valueText(const Figure &figure)
{
    if (qIsNaN(figure.value))
        return QStringLiteral("n/a");
    return QString::number(figure.value, 'f', figure.decimals) + u' ' + figure.unit;
}

QString verdict(const Figure &figure)
{
    // A reference is what others are measured against, so it shows "ref" whatever its goal.
    if (figure.reference)
        return QStringLiteral("ref");
    const std::optional<bool> met = figure.goal.isMetBy(figure.value);
    return met ? (*met ? QStringLiteral("met") : QStringLiteral("missed")) : QStringLiteral("-");
}

// Breaks a note into lines of at most about that width, later ones indented.
QString wrapped(const QString &text, qsizetype width, const QString &indent)
{
    QString result;
    qsizetype lineLength = 0;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        // The 1 is the space before the word. With a width of 10, words of 4, 4 and 4 letters make
        // a line of 9, and the third, which would make it 14, starts a new one. A word longer than
        // the width is never split.
        if (lineLength > 0 && lineLength + 1 + word.size() > width) {
            result += u'\n' + indent;
            lineLength = indent.size();
        } else if (lineLength > 0) {
            result += u' ';
            ++lineLength;
        }
        result += word;
        lineLength += word.size();
    }
    return result;
}

} // namespace

QString Report::table() const
{
    // Figure names are indented under their section's title.
    qsizetype nameWidth = 6;
    for (const Row &row : m_rows)
        nameWidth = qMax(nameWidth, row.figure.name.size() + 2);
    QString text;
    QTextStream out(&text);
    // A field width stays set until the next one, so it goes back to 0 before the last column;
    // otherwise line ends and section titles would be padded too.
    out << qSetFieldWidth(int(nameWidth) + 2) << Qt::left << "Figure" << qSetFieldWidth(16) << "Value"
        << qSetFieldWidth(22) << "Goal" << qSetFieldWidth(0) << "Met" << '\n';
    QString section;
    for (const Row &row : m_rows) {
        // Rows keep the order they were added in, and a title is printed only where it changes.
        if (row.section != section) {
            section = row.section;
            out << '\n' << section << '\n';
        }
        const Figure &figure = row.figure;
        out << qSetFieldWidth(int(nameWidth) + 2) << QString(QStringLiteral("  ") + figure.name)
            << qSetFieldWidth(16) << valueText(figure) << qSetFieldWidth(22)
            << (figure.goal.text().isEmpty() ? QStringLiteral("-") : figure.goal.text())
            << qSetFieldWidth(0) << verdict(figure) << '\n';
    }
    out << "\nNotes\n";
    for (const QString &note : m_notes)
        out << "  " << wrapped(note, 98, QStringLiteral("     ")) << '\n';
    for (const auto &[scenario, message] : m_errors)
        out << "\nERROR in " << scenario << ": " << message << '\n';
    return text;
}

QString Report::goalRows() const
{
    QString text = QStringLiteral("| Figure | Value | Goal | |\n|---|---|---|---|\n");
    for (const Row &row : m_rows) {
        const Figure &figure = row.figure;
        if (figure.reference || figure.goal.text().isEmpty())
            continue;
        // The goal's text may be relative, as in "<= 1.2x ref", so the limit it came to is printed
        // beside it with the figure's own decimals and unit.
        const QString limit = QString::number(figure.goal.limit(), 'f', figure.decimals) + u' ' + figure.unit;
        // A bar in a name such as "|error|" would end its cell.
        const QString name = QString(figure.name).replace(u'|', QStringLiteral("\\|"));
        // One arg() call fills all five places at once, so a percent sign and digit within a name
        // is not taken for a place.
        text += QStringLiteral("| %1 | %2 | %3 (%4) | %5 |\n")
                    .arg(name, valueText(figure), figure.goal.text(), limit, verdict(figure));
    }
    return text;
}

QJsonObject Report::toJson() const
{
    QJsonArray figures;
    for (const Row &row : m_rows) {
        const Figure &figure = row.figure;
        // Kept as an optional so that "met" can be true, false or null.
        const std::optional<bool> met = figure.goal.isMetBy(figure.value);
        figures.append(QJsonObject{{QStringLiteral("section"), row.section},
                                   {QStringLiteral("name"), figure.name},
                                   {QStringLiteral("value"), figure.value},
                                   {QStringLiteral("unit"), figure.unit},
                                   {QStringLiteral("goal"), figure.goal.text()},
                                   {QStringLiteral("met"), met ? QJsonValue(*met) : QJsonValue()},
                                   {QStringLiteral("reference"), figure.reference}});
    }
    QJsonArray errors;
    for (const auto &[scenario, message] : m_errors)
        errors.append(QJsonObject{{QStringLiteral("scenario"), scenario}, {QStringLiteral("message"), message}});
    return {{QStringLiteral("figures"), figures},
            {QStringLiteral("notes"), QJsonArray::fromStringList(m_notes)},
            {QStringLiteral("errors"), errors}};
}
