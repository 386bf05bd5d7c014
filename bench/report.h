// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// What a figure is held against: a bound it must stay at or below, below,
// or within either side of zero. A reference or a figure shown for information has none.
class Goal
{
public:
    static Goal none();
    static Goal atMost(double limit, const QString &text);
    static Goal below(double limit, const QString &text);
    // The size of the value, either side of zero, at most the limit.
    static Goal within(double limit, const QString &text);
    // At most factor times a reference of the same run, plus the figure's
    // own step (one count over its run, the timer's resolution), so that two
    // equal figures never read as missed; none while the reference is missing.
    static Goal atMostTimes(double factor, double reference, double step = 0);
    // At most a reference of the same run plus a margin.
    static Goal atMostPlus(double reference, double margin, const QString &text);

    QString text() const { return m_text; }
    double limit() const { return m_limit; }
    // Empty when there is nothing to hold the value against.
    std::optional<bool> isMetBy(double value) const;

private:
    enum class Kind { None, AtMost, Below, Within };
    Kind m_kind = Kind::None;
    double m_limit = 0;
    QString m_text;
};

struct Figure
{
    QString name;
    double value = 0;
    QString unit;
    int decimals = 2;
    Goal goal = Goal::none();
    bool reference = false;
};

// The figures of one run, in sections, printed as a table and written as
// JSON with the same contents.
class Report
{
public:
    void beginSection(const QString &title);
    void add(const Figure &figure);
    // A scenario that produced nothing; its figures are missing.
    void addError(const QString &scenario, const QString &message);
    // How to read the figures of the current section.
    void addNote(const QString &note);

    QString table() const;
    // Every figure held to a goal, as the rows of a Markdown table with the
    // limit each goal came to in this run, for the README's headline table.
    QString goalRows() const;
    QJsonObject toJson() const;

private:
    struct Row
    {
        QString section;
        Figure figure;
    };
    QString m_section;
    QList<Row> m_rows;
    QList<QPair<QString, QString>> m_errors;
    QStringList m_notes;
};
