// SPDX-License-Identifier: MIT
#include "shapedline.h"

#include "digitruns.h"

#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// One line of text in one layout.
class LaidOutLine
{
public:
    LaidOutLine(const QString &text, const QFont &font, Qt::LayoutDirection direction)
        : m_layout(text, font)
    {
        QTextOption option;
        option.setTextDirection(direction);
        // With wrapping off, the single createLine() below takes the text without breaking it at a
        // width.
        option.setWrapMode(QTextOption::NoWrap);
        m_layout.setTextOption(option);
        m_layout.beginLayout();
        m_line = m_layout.createLine();
        m_layout.endLayout();
    }

    qreal advance() const { return m_line.isValid() ? m_line.horizontalAdvance() : 0; }
    // Callers read this only while walking glyphRuns(), which is empty when the line isn't valid.
    qreal ascent() const { return m_line.ascent(); }
    QList<QGlyphRun> glyphRuns() const { return m_line.isValid() ? m_line.glyphRuns() : QList<QGlyphRun>(); }
    qreal cursorToX(int position) const { return m_line.isValid() ? m_line.cursorToX(position) : 0; }

    // An offset inside a cluster steps back to the cluster's start, so a letter at 0 and its
    // combining mark at 1 both give the span from cursor 0 to cursor 2. In right-to-left text the
    // cursor's x falls as the position grows, hence the qMin and qMax.
    std::pair<qreal, qreal> clusterSpan(int offset) const
    {
        int start = offset;
        if (!m_layout.isValidCursorPosition(start))
            start = m_layout.previousCursorPosition(start);
        const qreal from = cursorToX(start);
        const qreal to = cursorToX(m_layout.nextCursorPosition(start));
        return {qMin(from, to), qMax(from, to)};
    }

    // Where the characters from start to end lie in the line, left to right.
    std::pair<qreal, qreal> span(int start, int end) const
    {
        // Every cursor position is tried, as in mixed directions the outermost x may belong to a
        // position between start and end.
        qreal left = cursorToX(start);
        qreal right = left;
        for (int position = start + 1; position <= end; ++position) {
            left = qMin(left, cursorToX(position));
            right = qMax(right, cursorToX(position));
        }
        return {left, right};
    }

private:
    QTextLayout m_layout;
    QTextLine m_line;
};

struct Piece
{
    TextRun run;
    // On the heap because a QTextLayout can't be copied or moved, while sorting moves the pieces.
    std::unique_ptr<LaidOutLine> line;
    // Twice its middle in the whole line.
    qreal order = 0;
};

// The runs, each shaped by itself, left to right as the whole line's
// bidirectional order puts them.
std::vector<Piece> piecesInVisualOrder(const QString &text, const QFont &font, Qt::LayoutDirection direction)
{
    std::vector<Piece> pieces;
    const QList<TextRun> runs = digitRuns(text);
    for (const TextRun &run : runs)
        pieces.push_back({run, std::make_unique<LaidOutLine>(text.mid(run.start, run.length), font, direction)});
    // A lone run needs no ordering, which saves shaping the whole text a second time.
    if (pieces.size() < 2)
        return pieces;
    // This layout serves only to order the pieces; their widths and glyphs come from their own
    // layouts.
    const LaidOutLine whole(text, font, direction);
    for (Piece &piece : pieces) {
        const auto [left, right] = whole.span(int(piece.run.start), int(piece.run.start + piece.run.length));
        // Leaving out the halving doesn't change the order: a first run from 40 to 100 gives 140,
        // a second from 0 to 40 gives 40, so the second goes leftmost.
        piece.order = left + right;
    }
    std::sort(pieces.begin(), pieces.end(), [](const Piece &a, const Piece &b) { return a.order < b.order; });
    return pieces;
}

} // namespace

void ShapedLine::setText(const QString &text, const QFont &font, Qt::LayoutDirection direction)
{
    m_runs.clear();
    m_characterSpans = QList<std::pair<qreal, qreal>>(text.size());
    m_width = 0;
    m_ink = QRectF();
    for (const Piece &piece : piecesInVisualOrder(text, font, direction)) {
        // The advances of the pieces already placed to the left.
        const qreal x = m_width;
        for (qsizetype i = 0; i < piece.run.length; ++i) {
            const auto [from, to] = piece.line->clusterSpan(int(i));
            // Stored by position in the text, though the pieces come in visual order.
            m_characterSpans[piece.run.start + i] = {x + from, x + to};
        }
        for (QGlyphRun run : piece.line->glyphRuns()) {
            QList<QPointF> positions = run.positions();
            // Layout positions count down from the line's top; taking off the ascent puts the
            // baseline at y = 0. With x 40 and ascent 12, (5, 12) becomes (45, 0).
            for (QPointF &position : positions)
                position += QPointF(x, -piece.line->ascent());
            run.setPositions(positions);
            // Each glyph from the face that draws it: a fallback face has
            // ink of its own.
            const QRawFont face = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            for (qsizetype i = 0; i < glyphs.size(); ++i)
                m_ink |= face.boundingRect(glyphs[i]).translated(positions[i]);
            m_runs.append(run);
        }
        m_width += piece.line->advance();
    }
}

std::pair<qreal, qreal> ShapedLine::drawnSpan() const
{
    if (m_ink.isEmpty())
        return {0, m_width};
    // Ink from -2 to 53 on a width of 50 gives -2 to 53; ink from 3 to 47 gives 0 to 50.
    return {qMin(qreal(0), m_ink.left()), qMax(m_width, m_ink.right())};
}

std::pair<qreal, qreal> ShapedLine::characterSpan(qsizetype offset) const
{
    if (offset < 0 || offset >= m_characterSpans.size())
        return {0, 0};
    return m_characterSpans[offset];
}

// What is drawn and what screen readers are told are one layout.
void ShapedLine::draw(QPainter &painter, const QPointF &origin) const
{
    for (const QGlyphRun &run : m_runs)
        painter.drawGlyphRun(origin, run);
}
