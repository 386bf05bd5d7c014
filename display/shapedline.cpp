// SPDX-License-Identifier: MIT
#include "shapedline.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLine>

void ShapedLine::setText(const QString &text, const QFont &font, Qt::LayoutDirection direction)
{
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

void ShapedLine::draw(QPainter &painter, const QPointF &origin) const
{
    for (const QGlyphRun &run : m_runs)
        painter.drawGlyphRun(origin, run);
}
