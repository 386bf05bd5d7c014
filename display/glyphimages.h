// SPDX-License-Identifier: MIT
#pragma once

#include <QCache>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <QTransform>

class DisplayLabel;
class QPainter;
class QRegion;

// Draws a DisplayLabel's text from an image of each character, which
// QPainter renders once for each place within the device pixel that the
// character takes. A new count then costs blending a few images instead
// of rasterising outlines hundreds of pixels high. The pixels are those
// QPainter::drawText gives the whole text on the same device, at any pixel
// ratio, for a text Qt lays out by its characters' advances alone, as it
// does a count's digits (no kerning or ligatures).
class GlyphImages
{
public:
    GlyphImages();

    // Draws the label inside clip. The painter paints the device's pixels
    // unscaled; labelToDevice maps the label's coordinates onto them.
    void draw(QPainter &painter, const QRegion &clip, const QTransform &labelToDevice, const DisplayLabel &label);
    // The other digits for the last character's place, when draw() met a
    // character there for the first time, left for after the frame and
    // rendered one at a time.
    bool hasPending() const { return !m_pending.isEmpty(); }
    void renderNextPending();

private:
    // Where a label puts a character on the device.
    struct Place
    {
        QFont font;
        QRgb colour;
        QTransform labelToDevice;
        QPointF origin;   // on the baseline, in the label's coordinates
    };
    struct Key
    {
        QString font;
        QRgb colour;
        QChar character;
        qreal scaleX;
        qreal scaleY;
        QPointF origin;   // in the image's pixels
        friend bool operator==(const Key &, const Key &) = default;
    };
    friend size_t qHash(const Key &key, size_t seed);

    static Key keyOf(const Place &place, QChar character, const QRect &box);
    static QImage render(const Place &place, QChar character, const QRect &box);
    // Last: the text's last character.
    QImage image(const Place &place, QChar character, const QRect &box, bool last);

    QCache<Key, QImage> m_images;
    struct Pending
    {
        Place place;
        QChar character;
    };
    QList<Pending> m_pending;
};
