// SPDX-License-Identifier: MIT
#include "textcompositor.h"

#include "devicepixels.h"
#include "displaylabel.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Antialiasing may touch the pixel beside a glyph's exact outline.
constexpr int inkMargin = 2;
// Enough for every count of a long countdown; past it the cache starts over.
constexpr qsizetype maximumCoverages = 256;
// What a count is written with.
const QString countCharacters = QStringLiteral("-0123456789");

// An opaque colour at that coverage, as Qt blends a text's spans: the
// colour's share plus what remains of the pixel beneath.
inline uint blendPixel(uint pixel, uint c, uint colour)
{
    return byteMul(colour, c) + byteMul(pixel, 255 - c);
}

} // namespace

size_t qHash(const TextCompositor::Key &key, size_t seed)
{
    return qHashMulti(seed, key.font, key.character, key.scaleX, key.scaleY, key.phaseX, key.phaseY);
}

bool TextCompositor::canBlend(const DisplayLabel &label)
{
    return label.colour().alpha() == 255;
}

void TextCompositor::blend(QImage &image, const QRegion &clip, const QTransform &labelToImage, const DisplayLabel &label)
{
    const QRect parentArea = label.parentWidget() ? label.parentWidget()->rect().translated(-label.pos()) : label.rect();
    const QRegion area = clip & (mappedFill(label.rect() & parentArea, labelToImage) & image.rect());
    if (area.isEmpty())
        return;
    if (m_coverage.size() > maximumCoverages)
        m_coverage.clear();
    const QString font = label.font().key();
    const uint colour = label.colour().rgba();
    for (const DisplayLabel::GlyphOrigin &glyph : label.glyphOrigins()) {
        const QPointF origin = labelToImage.map(glyph.origin);
        const QPoint pixel(int(std::floor(origin.x())), int(std::floor(origin.y())));
        const Key key{font, glyph.character, labelToImage.m11(), labelToImage.m22(), origin.x() - pixel.x(),
                      origin.y() - pixel.y()};
        const Coverage &cover = coverage(key, label, labelToImage, glyph.origin);
        const QRect box(pixel + cover.offset, cover.size);
        for (const QRect &part : area & box)
            blendPart(image, part.translated(-box.topLeft()), box.topLeft(), cover, colour);
    }
}

void TextCompositor::blendPart(QImage &image, const QRect &part, const QPoint &at, const Coverage &cover, uint colour)
{
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const auto *edges = reinterpret_cast<const uchar *>(cover.edges.constData());
    for (int y = part.top(); y <= part.bottom(); ++y) {
        auto *pixels = reinterpret_cast<uint *>(bits + (y + at.y()) * stride) + at.x();
        for (qsizetype i = cover.rowRuns[y]; i < cover.rowRuns[y + 1]; ++i) {
            const Run &run = cover.runs[i];
            const int start = qMax(run.start, part.left());
            const int end = qMin(run.start + run.length, part.right() + 1);
            if (run.edge < 0) {
                if (start < end)
                    std::fill(pixels + start, pixels + end, colour);
                continue;
            }
            const uchar *values = edges + run.edge - run.start;
            for (int x = start; x < end; ++x)
                pixels[x] = blendPixel(pixels[x], values[x], colour);
        }
    }
}

const TextCompositor::Coverage &TextCompositor::coverage(const Key &key, const DisplayLabel &label,
                                                         const QTransform &labelToImage, const QPointF &origin)
{
    auto found = m_coverage.constFind(key);
    if (found != m_coverage.constEnd())
        return *found;
    // A count's other characters will come to the same place before long;
    // rendering them once this frame is out keeps later Ticks free of it.
    for (QChar character : countCharacters) {
        Key other = key;
        other.character = character;
        if (character != key.character && !m_coverage.contains(other))
            m_pending.append({other, label.font(), labelToImage, origin});
    }
    return *m_coverage.insert(key, render(key.character, label.font(), labelToImage, origin));
}

void TextCompositor::renderPending()
{
    for (const Pending &pending : std::exchange(m_pending, {})) {
        if (!m_coverage.contains(pending.key))
            m_coverage.insert(pending.key, render(pending.key.character, pending.font, pending.transform, pending.origin));
    }
}

TextCompositor::Coverage TextCompositor::render(QChar character, const QFont &font, const QTransform &labelToImage,
                                                const QPointF &origin)
{
    // White on black under the same transform, moved by whole pixels only,
    // so the rasterizer sees the same outline within each pixel.
    const QString text(character);
    const QRectF ink = QFontMetricsF(font).tightBoundingRect(text).translated(origin);
    const QRect box = labelToImage.mapRect(ink).toAlignedRect().adjusted(-inkMargin, -inkMargin, inkMargin, inkMargin);
    QImage scratch(box.size(), QImage::Format_RGB32);
    scratch.fill(Qt::black);
    {
        QPainter painter(&scratch);
        painter.setTransform(labelToImage * QTransform::fromTranslate(-box.x(), -box.y()));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(origin, text);
    }
    const QPointF mapped = labelToImage.map(origin);
    Coverage cover{box.topLeft() - QPoint(int(std::floor(mapped.x())), int(std::floor(mapped.y()))), box.size(), {}, {}, {}};
    for (int y = 0; y < box.height(); ++y) {
        cover.rowRuns.append(cover.runs.size());
        addRuns(cover, reinterpret_cast<const QRgb *>(scratch.constScanLine(y)), box.width());
    }
    cover.rowRuns.append(cover.runs.size());
    return cover;
}

// One row as runs of full coverage and runs of edge pixels; the red of
// white drawn on black is the coverage.
void TextCompositor::addRuns(Coverage &cover, const QRgb *row, int width)
{
    int x = 0;
    while (x < width) {
        if (qRed(row[x]) == 0) {
            ++x;
            continue;
        }
        const bool full = qRed(row[x]) == 255;
        const int start = x;
        const qsizetype edge = full ? -1 : cover.edges.size();
        for (; x < width && qRed(row[x]) != 0 && (qRed(row[x]) == 255) == full; ++x) {
            if (!full)
                cover.edges.append(char(qRed(row[x])));
        }
        cover.runs.append({start, x - start, edge});
    }
}
