// SPDX-License-Identifier: MIT
#include "glyphimages.h"

#include "devicepixels.h"
#include "displaylabel.h"

#include <QElapsedTimer>
#include <QtMath>
#include <QPainter>
#include <QRegion>
#include <QSet>

#include <algorithm>

namespace {

// Antialiasing may touch the pixel beside a glyph's exact outline.
constexpr int inkMargin = 2;
// What a count may show next at any of its places. Its sign only comes with
// a longer count, which moves every place.
const QString digits = QStringLiteral("0123456789");
// At the design size an image takes 0.3 MB, and the places of a count fall
// on two positions within the pixel, so every digit at every place, in both
// colours, takes 12 MB. At larger pixel ratios the places that change least
// often go without.
constexpr qsizetype imageBudget = 32 * 1024 * 1024;
// One image takes Qt's outline rasteriser about 0.3 ms at the design size:
// input and Ticks wait no longer than a few of them.
constexpr qint64 renderSliceMs = 2;

// The device pixels an image covers: those of every digit and of the
// character at that place, so that all images of a font and scale are the
// same size and the buffer one leaves fits the next. Qt rounds outline
// coordinates that fall halfway between two 1/64 pixel steps away from
// zero, so where a glyph reaches past the device's left or top edge its
// image starts at that edge and keeps the coordinates the glyph has there.
QRect deviceBox(const QRectF &ink, const QTransform &labelToDevice)
{
    const QRectF mapped = labelToDevice.mapRect(ink);
    const QPoint margin(inkMargin, inkMargin);
    QRect box(QPoint(qFloor(mapped.left()), qFloor(mapped.top())) - margin,
              QSize(qCeil(mapped.width()) + 1 + 2 * inkMargin, qCeil(mapped.height()) + 1 + 2 * inkMargin));
    box.setLeft(qMax(box.left(), 0));
    box.setTop(qMax(box.top(), 0));
    return box;
}

} // namespace

size_t qHash(const GlyphImages::Key &key, size_t seed)
{
    return qHashMulti(seed, key.font, key.colour, key.character, key.scaleX, key.scaleY, key.origin.x(), key.origin.y());
}

void GlyphImages::draw(QPainter &painter, const QRegion &clip, const QTransform &labelToDevice, const DisplayLabel &label)
{
    const QRect parentArea = label.parentWidget() ? label.parentWidget()->rect().translated(-label.pos()) : label.rect();
    const QRegion area = clip & mappedFill(label.rect() & parentArea, labelToDevice);
    const QList<DisplayLabel::GlyphOrigin> origins = label.glyphOrigins();
    for (qsizetype i = 0; i < origins.size(); ++i) {
        const DisplayLabel::GlyphOrigin &origin = origins[i];
        const Place place{label.font(), label.colour().rgba(), labelToDevice, origin.origin};
        const Glyph glyph{place, origin.character, box(place, origin.character), origins.size() - 1 - i};
        m_drawn.append(glyph);
        const QRegion parts = area & glyph.box;
        if (parts.isEmpty())
            continue;
        const QImage glyphImage = image(glyph);
        // A rectangle at a time: under a clip of several rectangles Qt leaves
        // its image blend for span functions, which it shares among its
        // threads beyond about 96 rows.
        for (const QRect &part : parts)
            painter.drawImage(part.topLeft(), glyphImage, part.translated(-glyph.box.topLeft()));
    }
}

void GlyphImages::endFrame()
{
    QList<Place> places;
    places.reserve(m_drawn.size());
    for (const Glyph &glyph : std::as_const(m_drawn))
        places.append(glyph.place);
    // Most frames show new digits at the same places, which need nothing.
    if (!m_missed && places == m_plannedPlaces) {
        m_drawn.clear();
        return;
    }
    QHash<Key, QImage> kept;
    QSet<Key> planned;
    m_pending.clear();
    qsizetype bytes = 0;
    for (const Glyph &glyph : plan()) {
        const Key key = keyOf(glyph);
        // Past the device's left edge a glyph has no pixels.
        if (glyph.box.isEmpty() || planned.contains(key))
            continue;
        bytes += qsizetype(glyph.box.width()) * glyph.box.height() * 4;
        if (bytes > imageBudget)
            break;
        planned.insert(key);
        if (const auto found = m_images.constFind(key); found != m_images.cend())
            kept.insert(key, *found);
        else
            m_pending.append(glyph);
    }
    // Only what the places may show stays: a countdown then never renders
    // again until its count gets shorter.
    m_images = kept;
    m_plannedPlaces = places;
    m_missed = false;
    m_drawn.clear();
}

QList<GlyphImages::Glyph> GlyphImages::plan()
{
    // What the frame drew, then what each place may show, from the places
    // that change most often.
    QList<Glyph> glyphs = m_drawn;
    QList<Glyph> places = m_drawn;
    std::stable_sort(places.begin(), places.end(), [](const Glyph &a, const Glyph &b) { return a.fromEnd < b.fromEnd; });
    for (const Glyph &place : std::as_const(places)) {
        for (QChar character : digits)
            glyphs.append({place.place, character, box(place.place, character), place.fromEnd});
    }
    return glyphs;
}

void GlyphImages::renderPending()
{
    QElapsedTimer slice;
    slice.start();
    while (!m_pending.isEmpty() && !slice.hasExpired(renderSliceMs)) {
        const Glyph glyph = m_pending.takeFirst();
        QImage &image = m_images[keyOf(glyph)];
        if (image.isNull())
            image = render(glyph);
    }
}

QRect GlyphImages::box(const Place &place, QChar character)
{
    m_ink.setFont(place.font);
    QRectF ink = m_ink.inkRect(character);
    for (QChar digit : digits)
        ink |= m_ink.inkRect(digit);
    return deviceBox(ink.translated(place.origin), place.labelToDevice);
}

GlyphImages::Key GlyphImages::keyOf(const Glyph &glyph)
{
    const Place &place = glyph.place;
    return {place.font.key(), place.colour, glyph.character, place.labelToDevice.m11(), place.labelToDevice.m22(),
            place.labelToDevice.map(place.origin) - glyph.box.topLeft()};
}

QImage GlyphImages::render(const Glyph &glyph)
{
    QImage image(glyph.box.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setTransform(glyph.place.labelToDevice * QTransform::fromTranslate(-glyph.box.left(), -glyph.box.top()));
    painter.setFont(glyph.place.font);
    painter.setPen(QColor::fromRgba(glyph.place.colour));
    painter.drawText(glyph.place.origin, QString(glyph.character));
    return image;
}

QImage GlyphImages::image(const Glyph &glyph)
{
    QImage &image = m_images[keyOf(glyph)];
    if (image.isNull()) {
        image = render(glyph);
        m_missed = true;
    }
    return image;
}
