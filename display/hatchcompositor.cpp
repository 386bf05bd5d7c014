// SPDX-License-Identifier: MIT
#include "hatchcompositor.h"

#include "devicepixels.h"
#include "hatchshape.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <cmath>

namespace {

// A premultiplied pixel over another, as Qt blends a texture.
inline void blendOver(uint &pixel, uint source)
{
    // The source already carries its alpha, so only the pixel beneath is scaled; at alpha 0 it
    // stays as it is.
    const uint alpha = source >> 24;
    if (alpha == 255)
        pixel = source;
    else if (alpha != 0)
        pixel = source + byteMul(pixel, 255 - alpha);
}

// A small rectangle of the shape's coordinates whose pixels cover a whole
// tile and lie inside rect.
QRect sampleRect(const QRect &rect, const QTransform &toImage, int period)
{
    // Starting two pixels in leaves room for rounding, and the extra unit in the size covers
    // pixels cut at the borders: at a scale of 1.5, 8 / 1.5 = 5.33 becomes 6 + 1 = 7 units, or
    // 10.5 pixels.
    const QPointF start = toImage.inverted().map(QPointF(rect.topLeft() + QPoint(2, 2)));
    const QPoint topLeft(int(std::ceil(start.x())), int(std::ceil(start.y())));
    const QSize size(int(std::ceil(period / toImage.m11())) + 1, int(std::ceil(period / toImage.m22())) + 1);
    return QRect(topLeft, size);
}

} // namespace

bool HatchCompositor::canBlend(const HatchShape &shape)
{
    // The range takes the dense and line patterns, not solid, gradient or texture brushes. The
    // colour must be opaque because sampleTile() tells pattern from gap by exact pixel value, and
    // an outline would not repeat with the tile.
    const Qt::BrushStyle style = shape.brush().style();
    return style >= Qt::Dense1Pattern && style <= Qt::DiagCrossPattern && shape.brush().transform().isIdentity()
           && shape.brush().color().alpha() == 255 && shape.pen().style() == Qt::NoPen;
}

bool HatchCompositor::blend(QImage &image, const QRegion &clip, QPainter &painter, const HatchShape &shape)
{
    const QTransform toImage = painter.deviceTransform();
    const QRegion area = clip & (mappedFill(shape.rect(), toImage) & image.rect());
    if (area.isEmpty())
        return true;
    // Whatever moves or changes the pattern on the image's pixels calls for a new tile. The clip
    // does not, since the tile is indexed by image position.
    const bool sameTile = m_tileValid && toImage == m_tileTransform && painter.brushOrigin() == m_tileBrushOrigin
                          && shape.brush() == m_tileBrush;
    // sampleTile() fails only before touching a pixel, so false means nothing was drawn.
    if (!sameTile && !sampleTile(image, area, painter, shape))
        return false;
    blendTile(image, area);
    return true;
}

bool HatchCompositor::sampleTile(QImage &image, const QRegion &area, QPainter &painter, const HatchShape &shape)
{
    const QTransform toImage = painter.deviceTransform();
    for (const QRect &rect : area) {
        const QRect logical = sampleRect(rect, toImage, period);
        const QRect pixels = mappedFill(logical, toImage);
        if (!rect.contains(pixels) || pixels.width() < period || pixels.height() < period)
            continue;
        // Let QPainter draw the shape there on a ground unlike its colour,
        // read the tile and put the pixels back.
        const QImage saved = image.copy(pixels);
        // Inverting red, green and blue but keeping alpha makes every channel differ from the
        // colour: ff102030 gives ffefdfcf.
        const uint ground = shape.brush().color().rgba() ^ 0x00ffffff;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            std::fill_n(reinterpret_cast<uint *>(image.scanLine(y)) + pixels.left(), pixels.width(), ground);
        painter.save();
        // paintLayer() fills the whole shape; the clip holds it to the pixels saved above.
        painter.setClipRect(logical);
        shape.paintLayer(painter);
        painter.restore();
        // Eight consecutive positions meet each remainder once, so the tile fills wherever it
        // starts: from x = 13 the columns are 5, 6, 7, then 0 to 4.
        for (int y = pixels.top(); y < pixels.top() + period; ++y) {
            const auto *row = reinterpret_cast<const uint *>(image.constScanLine(y));
            for (int x = pixels.left(); x < pixels.left() + period; ++x)
                m_tile[(y % period) * period + x % period] = row[x] == ground ? 0 : row[x];
        }
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            std::copy_n(reinterpret_cast<const uint *>(saved.constScanLine(y - pixels.top())), pixels.width(),
                        reinterpret_cast<uint *>(image.scanLine(y)) + pixels.left());
        // Updated only along with the tile, so a failed call leaves the earlier tile and its key
        // matching.
        m_tileTransform = toImage;
        m_tileBrushOrigin = painter.brushOrigin();
        m_tileBrush = shape.brush();
        m_tileValid = true;
        return true;
    }
    return false;
}

// By hand, as Qt hands a pattern fill of more than about 96 rows to its
// thread pool: a Tick at 984 x 690, count 30, took 2.7 to 4.0 ms, about half
// of it in that pool and its wake-ups. With this tile and the texts'
// coverage blended in one pass on this thread, its median is 0.204 ms
// (tick-cost scenario; docs/benchmarks-history.md, "A Tick's paint in one pass").
void HatchCompositor::blendTile(QImage &image, const QRegion &area) const
{
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (const QRect &part : area) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            auto *pixels = reinterpret_cast<uint *>(bits + y * stride);
            const uint *tileRow = m_tile.data() + (y % period) * period;
            // Each of the tile's columns in turn, to every pixel it covers.
            for (int column = 0; column < period; ++column) {
                const uint source = tileRow[column];
                if (source == 0)
                    continue;
                // The first x in the part with x % period == column. The second remainder is
                // needed because C++ gives a negative one here: for left 13 and column 2, -11 % 8
                // = -3, then 5, so x starts at 18.
                const int first = part.left() + ((column - part.left()) % period + period) % period;
                for (int x = first; x <= part.right(); x += period)
                    blendOver(pixels[x], source);
            }
        }
    }
}
