// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QTransform>

class DisplayLabel;
class QImage;
class QRect;
class QRegion;

// Blends a DisplayLabel's text straight into a 32-bit image, pixel for pixel
// as QPainter::drawText would, from each character's coverage rendered once
// per character and position within the pixel. A large text then costs a
// pass over its pixels, with no font engine or rasterizer work.
class TextCompositor
{
public:
    // Whether blend() can draw that label as QPainter would.
    static bool canBlend(const DisplayLabel &label);
    // Draws the label, its coordinates mapped to the image's pixels by
    // labelToImage, inside clip and the label's bounds.
    void blend(QImage &image, const QRegion &clip, const QTransform &labelToImage, const DisplayLabel &label);
    // The characters a count may show next at the places blend() met, left
    // for after the frame.
    bool hasPending() const { return !m_pending.isEmpty(); }
    void renderPending();

private:
    struct Key
    {
        QString font;
        QChar character;
        qreal scaleX;
        qreal scaleY;
        qreal phaseX;   // where the origin falls within its pixel
        qreal phaseY;
        friend bool operator==(const Key &, const Key &) = default;
    };
    friend size_t qHash(const Key &key, size_t seed);

    struct Run
    {
        int start;
        int length;
        qsizetype edge;   // the first of its values in edges, or -1 when fully covered
    };
    // Only where there is ink, row by row: most of a glyph's box is empty
    // or fully covered, and only its edges need a value each.
    struct Coverage
    {
        QPoint offset;   // of the box from the origin's pixel
        QSize size;
        QList<Run> runs;
        QList<qsizetype> rowRuns;   // each row's first run, and the end
        QByteArray edges;   // 1 to 254
    };

    static Coverage render(QChar character, const QFont &font, const QTransform &labelToImage, const QPointF &origin);
    static void addRuns(Coverage &cover, const QRgb *row, int width);
    static void blendPart(QImage &image, const QRect &part, const QPoint &at, const Coverage &cover, uint colour);

    const Coverage &coverage(const Key &key, const DisplayLabel &label, const QTransform &labelToImage,
                             const QPointF &origin);

    struct Pending
    {
        Key key;
        QFont font;
        QTransform transform;
        QPointF origin;
    };

    QHash<Key, Coverage> m_coverage;
    QList<Pending> m_pending;
};
