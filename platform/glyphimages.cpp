// SPDX-License-Identifier: MIT
#include "glyphimages.h"

#include "devicepixels.h"

#include <QPainter>
#include <QRegion>

namespace {

// Antialiasing may touch the pixel beside a glyph's exact outline.
constexpr int inkMargin = 2;
// Drawn under a clip region rather than rectangle by rectangle, a Tick took
// 1.35 ms instead of 0.13: Qt leaves its fast image blend for spans, and
// shares more than about 96 rows of them among its threads.
constexpr int bandRows = 64;
// The ten digits at the two places of a count that change most often, in
// both labels' colours, and the count's other characters: at the design
// size a character's image takes 0.3 MB.
constexpr qsizetype cachedImages = 48;

// The device pixels a glyph's image covers. Qt rounds outline coordinates
// that fall halfway between two 1/64 pixel steps away from zero, so where a
// glyph reaches past the device's left or top edge its image starts at that
// edge and keeps the coordinates the glyph has there.
QRect deviceBox(const DisplayLabel::GlyphOrigin &glyph, const QTransform &labelToDevice)
{
    QRect box = labelToDevice.mapRect(glyph.ink).toAlignedRect().adjusted(-inkMargin, -inkMargin, inkMargin, inkMargin);
    box.setLeft(qMax(box.left(), 0));
    box.setTop(qMax(box.top(), 0));
    return box;
}

QImage render(const DisplayLabel::GlyphOrigin &glyph, const QRect &box, const QTransform &labelToDevice,
              const DisplayLabel &label)
{
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setTransform(labelToDevice * QTransform::fromTranslate(-box.left(), -box.top()));
    painter.setFont(label.font());
    painter.setPen(label.colour());
    painter.drawText(glyph.origin, QString(glyph.character));
    return image;
}

} // namespace

size_t qHash(const GlyphImages::Key &key, size_t seed)
{
    return qHashMulti(seed, key.font, key.colour, key.character, key.scaleX, key.scaleY, key.origin.x(), key.origin.y());
}

GlyphImages::GlyphImages()
    : m_images(cachedImages)
{
}

void GlyphImages::draw(QPainter &painter, const QRegion &clip, const QTransform &labelToDevice, const DisplayLabel &label)
{
    const QRect parentArea = label.parentWidget() ? label.parentWidget()->rect().translated(-label.pos()) : label.rect();
    const QRegion area = clip & mappedFill(label.rect() & parentArea, labelToDevice);
    if (area.isEmpty())
        return;
    for (const DisplayLabel::GlyphOrigin &glyph : label.glyphOrigins()) {
        const QRect box = deviceBox(glyph, labelToDevice);
        const QRegion parts = area & box;
        if (parts.isEmpty())
            continue;
        const QImage glyphImage = image(glyph, box, labelToDevice, label);
        for (const QRect &part : parts) {
            for (int top = part.top(); top <= part.bottom(); top += bandRows) {
                const QRect band(part.left(), top, part.width(), qMin(bandRows, part.bottom() + 1 - top));
                painter.drawImage(band.topLeft(), glyphImage, band.translated(-box.topLeft()));
            }
        }
    }
}

QImage GlyphImages::image(const DisplayLabel::GlyphOrigin &glyph, const QRect &box, const QTransform &labelToDevice,
                          const DisplayLabel &label)
{
    const Key key{label.font().key(), label.colour().rgba(), glyph.character, labelToDevice.m11(), labelToDevice.m22(),
                  labelToDevice.map(glyph.origin) - box.topLeft()};
    if (const QImage *cached = m_images.object(key))
        return *cached;
    const QImage rendered = render(glyph, box, labelToDevice, label);
    m_images.insert(key, new QImage(rendered));
    return rendered;
}
