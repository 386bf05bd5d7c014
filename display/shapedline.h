// SPDX-License-Identifier: MIT
#pragma once

#include <QGlyphRun>
#include <QList>
#include <QRectF>

#include <utility>

class QFont;
class QPainter;

// One line of text as Qt's shaper lays it out: joined and reordered
// right-to-left runs, clusters of combining marks, characters beyond the
// Basic Multilingual Plane. Its digits, with the punctuation and spaces
// around them, are shaped apart from the rest, so they keep the face they
// were asked for whatever script stands beside them. Its place is given by
// the start of its baseline, on the left.
class ShapedLine
{
public:
    void setText(const QString &text, const QFont &font, Qt::LayoutDirection direction);

    qreal width() const { return m_width; }
    // Where the line's ink lies, from the start of its baseline.
    QRectF inkRect() const { return m_ink; }
    // Left and right of what the line covers, its advance or its ink,
    // whichever reaches further: a mark below a last character may have
    // ink past the line's advance.
    std::pair<qreal, qreal> drawnSpan() const;
    // Left and right of the character at offset, from the start of the
    // line: the whole cluster it belongs to, as a cursor steps over it.
    std::pair<qreal, qreal> characterSpan(qsizetype offset) const;

    // Draws the glyphs it was measured by.
    void draw(QPainter &painter, const QPointF &origin) const;

private:
    // The glyphs, from the start of the baseline.
    QList<QGlyphRun> m_runs;
    QList<std::pair<qreal, qreal>> m_characterSpans;
    qreal m_width = 0;
    QRectF m_ink;
};
