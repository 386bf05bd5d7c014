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
#include <cstring>

namespace {

// Antialiasing may touch the pixel beside a glyph's exact outline.
constexpr int inkMargin = 2;
// Enough for every count of a long countdown; past it the cache starts over.
constexpr qsizetype maximumCoverages = 512;

// An opaque colour at that coverage, as Qt blends a text's spans: the
// colour's share plus what remains of the pixel beneath.
void blendPixel(uint &pixel, uint c, uint colour)
{
    if (c == 255)
        pixel = colour;
    else if (c != 0)
        pixel = byteMul(colour, c) + byteMul(pixel, 255 - c);
}

// Most of a glyph's box is empty or solid: eight values at a time skip or fill.
void blendRow(uint *pixels, const uchar *coverage, int length, uint colour)
{
    constexpr quint64 solid = ~quint64(0);
    int x = 0;
    for (; x + 8 <= length; x += 8) {
        quint64 eight;
        std::memcpy(&eight, coverage + x, sizeof eight);
        if (eight == 0)
            continue;
        if (eight == solid) {
            std::fill_n(pixels + x, 8, colour);
            continue;
        }
        for (int i = x; i < x + 8; ++i)
            blendPixel(pixels[i], coverage[i], colour);
    }
    for (; x < length; ++x)
        blendPixel(pixels[x], coverage[x], colour);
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
        for (const QRect &part : area & box) {
            for (int y = part.top(); y <= part.bottom(); ++y) {
                const auto *values = reinterpret_cast<const uchar *>(cover.values.constData())
                                     + (y - box.top()) * box.width() + (part.left() - box.left());
                blendRow(reinterpret_cast<uint *>(image.scanLine(y)) + part.left(), values, part.width(), colour);
            }
        }
    }
}

const TextCompositor::Coverage &TextCompositor::coverage(const Key &key, const DisplayLabel &label,
                                                         const QTransform &labelToImage, const QPointF &origin)
{
    auto found = m_coverage.constFind(key);
    if (found != m_coverage.constEnd())
        return *found;
    // White on black under the same transform, moved by whole pixels only,
    // so the rasterizer sees the same outline within each pixel.
    const QString text(key.character);
    const QRectF ink = QFontMetricsF(label.font()).boundingRect(text).translated(origin);
    const QRect box = labelToImage.mapRect(ink).toAlignedRect().adjusted(-inkMargin, -inkMargin, inkMargin, inkMargin);
    QImage scratch(box.size(), QImage::Format_RGB32);
    scratch.fill(Qt::black);
    {
        QPainter painter(&scratch);
        painter.setTransform(labelToImage * QTransform::fromTranslate(-box.x(), -box.y()));
        painter.setFont(label.font());
        painter.setPen(Qt::white);
        painter.drawText(origin, text);
    }
    const QPointF mapped = labelToImage.map(origin);
    Coverage cover{box.topLeft() - QPoint(int(std::floor(mapped.x())), int(std::floor(mapped.y()))), box.size(), {}};
    cover.values.resize(qsizetype(box.width()) * box.height());
    auto *values = reinterpret_cast<uchar *>(cover.values.data());
    for (int y = 0; y < box.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(scratch.constScanLine(y));
        for (int x = 0; x < box.width(); ++x)
            *values++ = uchar(qRed(row[x]));
    }
    return *m_coverage.insert(key, cover);
}
