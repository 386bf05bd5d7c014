// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QPointF>
#include <QRectF>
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
    struct Text
    {
        const DisplayLabel *label;
        // The painter paints the device's pixels unscaled; this maps the
        // label's coordinates onto them.
        QTransform labelToDevice;
    };

    // Before a frame's texts are drawn: when their characters have moved,
    // keeps the images of what a count may show at their places and leaves
    // the missing ones pending, for after the frame.
    void prepare(const QList<Text> &texts);
    // Draws the text inside clip.
    void draw(QPainter &painter, const QRegion &clip, const Text &text);
    bool hasPending() const { return !m_pending.isEmpty(); }
    // Renders pending images for a few milliseconds.
    void renderPending();

private:
    // Where a label puts a character on the device.
    struct Place
    {
        QFont font;
        QRgb colour;
        QTransform labelToDevice;
        QPointF origin;   // on the baseline, in the label's coordinates
        QRectF digitsInk;   // of any digit, from the origin
        friend bool operator==(const Place &, const Place &) = default;
    };
    struct Glyph
    {
        Place place;
        QChar character;
        QRect box;   // the device pixels its image covers
        // The place's characters from the text's end: the last one changes
        // every second, the one before every ten seconds.
        qsizetype fromEnd;
    };
    struct Key
    {
        QFont font;
        QRgb colour;
        QChar character;
        qreal scaleX;
        qreal scaleY;
        QPointF origin;   // in the image's pixels
        friend bool operator==(const Key &, const Key &) = default;
    };
    friend size_t qHash(const Key &key, size_t seed);

    // Ink: the character's, in the label's coordinates.
    static QRect box(const Place &place, const QRectF &ink);
    static Key keyOf(const Glyph &glyph);
    QImage render(const Glyph &glyph);
    QImage image(const Glyph &glyph);
    QList<Glyph> glyphs(const Text &text);
    void replan(const QList<Glyph> &frame);
    QList<Glyph> plan(const QList<Glyph> &frame);

    QHash<Key, QImage> m_images;
    QList<Place> m_plannedPlaces;
    QSet<Key> m_plannedKeys;
    bool m_missed = false;   // an image outside the plan
    QList<Glyph> m_pending;
    QList<QImage> m_spare;
};
