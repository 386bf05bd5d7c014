// SPDX-License-Identifier: MIT
#include "glyphimages.h"

#include "devicepixels.h"
#include "displaylabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegion>

namespace {

// Antialiasing may touch the pixel beside a glyph's exact outline.
constexpr int inkMargin = 2;
// The ten digits at the place that changes every second, in both labels'
// colours, and a few of the count's other characters: at the design size a
// character's image takes 0.3 MB.
constexpr qsizetype cachedImages = 24;
// What a count is written with, beside its sign.
const QString digits = QStringLiteral("0123456789");

// The device pixels a glyph's image covers. Qt rounds outline coordinates
// that fall halfway between two 1/64 pixel steps away from zero, so where a
// glyph reaches past the device's left or top edge its image starts at that
// edge and keeps the coordinates the glyph has there.
QRect deviceBox(const QRectF &ink, const QTransform &labelToDevice)
{
    QRect box = labelToDevice.mapRect(ink).toAlignedRect().adjusted(-inkMargin, -inkMargin, inkMargin, inkMargin);
    box.setLeft(qMax(box.left(), 0));
    box.setTop(qMax(box.top(), 0));
    return box;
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
    const QList<DisplayLabel::GlyphOrigin> glyphs = label.glyphOrigins();
    for (const DisplayLabel::GlyphOrigin &glyph : glyphs) {
        const QRect box = deviceBox(glyph.ink, labelToDevice);
        const QRegion parts = area & box;
        if (parts.isEmpty())
            continue;
        const Place place{label.font(), label.colour().rgba(), labelToDevice, glyph.origin};
        const QImage glyphImage = image(place, glyph.character, box, &glyph == &glyphs.last());
        // A rectangle at a time: under a clip of several rectangles Qt leaves
        // its image blend for span functions, which it shares among its
        // threads beyond about 96 rows.
        for (const QRect &part : parts)
            painter.drawImage(part.topLeft(), glyphImage, part.translated(-box.topLeft()));
    }
}

void GlyphImages::renderNextPending()
{
    if (m_pending.isEmpty())
        return;
    const auto [place, character] = m_pending.takeFirst();
    const QRectF ink = QFontMetricsF(place.font).tightBoundingRect(character).translated(place.origin);
    const QRect box = deviceBox(ink, place.labelToDevice);
    const Key key = keyOf(place, character, box);
    if (!m_images.contains(key))
        m_images.insert(key, new QImage(render(place, character, box)));
}

GlyphImages::Key GlyphImages::keyOf(const Place &place, QChar character, const QRect &box)
{
    return {place.font.key(), place.colour, character, place.labelToDevice.m11(), place.labelToDevice.m22(),
            place.labelToDevice.map(place.origin) - box.topLeft()};
}

QImage GlyphImages::render(const Place &place, QChar character, const QRect &box)
{
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setTransform(place.labelToDevice * QTransform::fromTranslate(-box.left(), -box.top()));
    painter.setFont(place.font);
    painter.setPen(QColor::fromRgba(place.colour));
    painter.drawText(place.origin, QString(character));
    return image;
}

QImage GlyphImages::image(const Place &place, QChar character, const QRect &box, bool last)
{
    const Key key = keyOf(place, character, box);
    if (const QImage *cached = m_images.object(key))
        return *cached;
    // A count's last digit changes every second: rendering the other digits
    // there once this frame is out keeps the next Ticks free of it.
    if (last) {
        for (QChar digit : digits)
            m_pending.append({place, digit});
    }
    const QImage rendered = render(place, character, box);
    m_images.insert(key, new QImage(rendered));
    return rendered;
}
