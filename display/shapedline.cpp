// SPDX-License-Identifier: MIT
#include "shapedline.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLine>

void ShapedLine::setText(const QString &text, const QFont &font, Qt::LayoutDirection direction)
{
    // Each call replaces layout, width, glyph runs and ink together, so that draw() and the
    // measurements stay in step.
    m_layout.clearLayout();
    m_layout.setText(text);
    m_layout.setFont(font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::NoWrap);
    m_layout.setTextOption(option);
    m_layout.beginLayout();
    QTextLine line = m_layout.createLine();
    m_layout.endLayout();
    m_width = line.isValid() ? line.horizontalAdvance() : 0;

    m_runs = line.isValid() ? line.glyphRuns() : QList<QGlyphRun>();
    m_ink = QRectF();
    for (QGlyphRun &run : m_runs) {
        // The layout measures glyphs from the line's top; taking off the ascent puts the baseline
        // at y = 0. positions() returns a copy, hence setPositions() below.
        QList<QPointF> positions = run.positions();
        for (QPointF &position : positions)
            position.ry() -= line.ascent();
        run.setPositions(positions);
        // Each glyph from the face that draws it: a fallback face has ink
        // of its own.
        const QRawFont face = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            m_ink |= face.boundingRect(glyphs[i]).translated(positions[i]);
    }
}

std::pair<qreal, qreal> ShapedLine::characterSpan(qsizetype offset) const
{
    const QTextLine line = m_layout.lineAt(0);
    if (!line.isValid())
        return {0, 0};
    // An offset inside a cluster steps back to its start: for a letter with one combining mark at
    // 0 and 1, offset 1 gives the span from 0 to 2.
    int start = static_cast<int>(offset);
    if (!m_layout.isValidCursorPosition(start))
        start = m_layout.previousCursorPosition(start);
    const int end = m_layout.nextCursorPosition(start);
    const qreal from = line.cursorToX(start);
    const qreal to = line.cursorToX(end);
    // In right-to-left text the cursor moves left as the offset grows, so the two ends are put in
    // order.
    return {qMin(from, to), qMax(from, to)};
}

// What is drawn and what screen readers are told are one layout.
void ShapedLine::draw(QPainter &painter, const QPointF &origin) const
{
    for (const QGlyphRun &run : m_runs)
        painter.drawGlyphRun(origin, run);
}
