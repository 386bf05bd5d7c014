// SPDX-License-Identifier: MIT
#include "glyphimages.h"

#include "devicepixels.h"
#include "displaylabel.h"

#include <QElapsedTimer>
#include <QtMath>
#include <QPainter>
#include <QRegion>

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

QList<GlyphImages::Glyph> GlyphImages::glyphs(const Text &text)
{
    const DisplayLabel &label = *text.label;
    const QList<DisplayLabel::GlyphOrigin> origins = label.glyphOrigins();
    QList<Glyph> glyphs;
    glyphs.reserve(origins.size());
    for (qsizetype i = 0; i < origins.size(); ++i) {
        const Place place{label.font(), label.colour().rgba(), text.labelToDevice, origins[i].origin,
                          label.digitsInk()};
        glyphs.append({place, origins[i].character, box(place, origins[i].ink), origins.size() - 1 - i});
    }
    return glyphs;
}

void GlyphImages::prepare(const QList<Text> &texts)
{
    QList<Glyph> frame;
    for (const Text &text : texts)
        frame.append(glyphs(text));
    QList<Place> places;
    places.reserve(frame.size());
    for (const Glyph &glyph : std::as_const(frame))
        places.append(glyph.place);
    // Most frames show new digits at the same places, which need nothing.
    // Planning before drawing lets the frame's new images take the buffers
    // of those it no longer needs.
    if (m_missed || places != m_plannedPlaces)
        replan(frame);
    m_plannedPlaces = places;
    m_missed = false;
}

void GlyphImages::draw(QPainter &painter, const QRegion &clip, const Text &text)
{
    const DisplayLabel &label = *text.label;
    const QRect parentArea = label.parentWidget() ? label.parentWidget()->rect().translated(-label.pos()) : label.rect();
    const QRegion area = clip & mappedFill(label.rect() & parentArea, text.labelToDevice);
    if (area.isEmpty())
        return;
    for (const Glyph &glyph : glyphs(text)) {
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

void GlyphImages::replan(const QList<Glyph> &frame)
{
    QHash<Key, QImage> kept;
    m_plannedKeys.clear();
    QList<QSize> sizes;
    m_pending.clear();
    qsizetype bytes = 0;
    for (const Glyph &glyph : plan(frame)) {
        const Key key = keyOf(glyph);
        // Past the device's left edge a glyph has no pixels.
        if (glyph.box.isEmpty() || m_plannedKeys.contains(key))
            continue;
        bytes += qsizetype(glyph.box.width()) * glyph.box.height() * 4;
        if (bytes > imageBudget)
            break;
        m_plannedKeys.insert(key);
        if (!sizes.contains(glyph.box.size()))
            sizes.append(glyph.box.size());
        if (const auto found = m_images.constFind(key); found != m_images.cend())
            kept.insert(key, *found);
        else
            m_pending.append(glyph);
    }
    // Only what the places may show stays, and a countdown never renders
    // again until its count gets shorter. The others keep their buffers for
    // the next images of their size: freed, glibc keeps some of them from
    // the system and takes new ones, and memory grows at each length.
    for (auto image = m_images.cbegin(); image != m_images.cend(); ++image) {
        if (!kept.contains(image.key()))
            m_spare.append(image.value());
    }
    m_spare.removeIf([&](const QImage &spare) { return !sizes.contains(spare.size()); });
    m_images = kept;
}

QList<GlyphImages::Glyph> GlyphImages::plan(const QList<Glyph> &frame)
{
    // What the frame shows, then what each place may show, from the places
    // that change most often.
    QList<Glyph> glyphs = frame;
    QList<Glyph> places = frame;
    std::stable_sort(places.begin(), places.end(), [](const Glyph &a, const Glyph &b) { return a.fromEnd < b.fromEnd; });
    for (const Glyph &place : std::as_const(places)) {
        for (QChar character : digits)
            glyphs.append({place.place, character, box(place.place, QRectF()), place.fromEnd});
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

// A digit's ink lies within that of all digits.
QRect GlyphImages::box(const Place &place, const QRectF &ink)
{
    return deviceBox(ink | place.digitsInk.translated(place.origin), place.labelToDevice);
}

GlyphImages::Key GlyphImages::keyOf(const Glyph &glyph)
{
    const Place &place = glyph.place;
    return {place.font, place.colour, glyph.character, place.labelToDevice.m11(), place.labelToDevice.m22(),
            place.labelToDevice.map(place.origin) - glyph.box.topLeft()};
}

QImage GlyphImages::render(const Glyph &glyph)
{
    const auto spare = std::find_if(m_spare.begin(), m_spare.end(),
                                    [&](const QImage &image) { return image.size() == glyph.box.size(); });
    QImage image;
    if (spare != m_spare.end()) {
        image = *spare;
        m_spare.erase(spare);
    } else {
        image = QImage(glyph.box.size(), QImage::Format_ARGB32_Premultiplied);
    }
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
    const Key key = keyOf(glyph);
    QImage &image = m_images[key];
    if (image.isNull()) {
        image = render(glyph);
        m_missed = m_missed || !m_plannedKeys.contains(key);
    }
    return image;
}
