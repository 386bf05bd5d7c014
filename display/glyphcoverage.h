// SPDX-License-Identifier: MIT
#pragma once

#include "placedcharacter.h"
#include "runlengthcoverage.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QStringList>
#include <QTransform>
#include <QtGui/qrgb.h>

class QImage;
class QRegion;

// Draws texts from the coverage of each character, which QPainter renders
// once for each place within the device pixel that the character takes, and
// blends it in the text's colour straight into a 32-bit image. A new count
// then costs blending a few characters instead of rasterising outlines
// hundreds of pixels high, and a text and its shadow in another colour share
// the coverage. The pixels are those QPainter::drawText gives the whole
// text on the same device, at any pixel ratio, for a text Qt lays out by its
// characters' advances alone, as it does a count's digits (no kerning or
// ligatures).
//
// It holds the coverage of what the last frame showed and of what its next
// frame is to show, and of earlier characters only while all of it takes at
// most a budget in bytes, dropping the longest unused first.
class GlyphCoverage
{
public:
    // About 17 characters at the design size (11 kB for an 8 at 467
    // pixels): a countdown's ten last digits and the other places' shown
    // and next, so that each Tick finds its characters rendered, as do
    // counts set back and forth.
    static constexpr qsizetype defaultBudget = 192 * 1024;

    explicit GlyphCoverage(qsizetype budget = defaultBudget)
        : m_budget(budget)
    {
    }

    // What one text draws, as its owner lays it out.
    struct Text
    {
        QFont font;
        QRgb colour = 0;
        // In the text's coordinates.
        QList<PlacedCharacter> characters;
        QRectF digitsInk;   // of any digit, from its origin
        // Maps the text's coordinates onto the device's pixels.
        QTransform toDevice;
        // The device pixels the text may cover.
        QRect visible;
    };

    // Before a frame is drawn: keeps the coverage of what it shows and of
    // next, what the frame after it is expected to show, and drops the rest.
    // Next is rendered after the frame, once the texts have changed at least
    // once, so that a window that only shows its first text renders nothing
    // ahead.
    void prepare(const QList<Text> &shown, const QList<Text> &next);
    // Blends the text into the image (RGB32 or premultiplied ARGB32) inside
    // clip.
    void draw(QImage &image, const QRegion &clip, const Text &text);
    bool hasPending() const { return !m_pending.isEmpty(); }
    // Renders pending coverage for a few milliseconds.
    void renderPending();
    // What the coverage held takes.
    qsizetype bytes() const;

private:
    struct Key
    {
        QFont font;
        QChar character;
        qreal scaleX;
        qreal scaleY;
        QPointF origin;   // in the box's pixels
        friend bool operator==(const Key &, const Key &) = default;
    };
    friend size_t qHash(const Key &key, size_t seed);
    // A character of a text and the device pixels its coverage spans.
    struct BoxedCharacter
    {
        Key key;
        QRect box;
        QTransform toDevice;
        QPointF origin;   // in the text's coordinates
    };
    struct Held
    {
        RunLengthCoverage coverage;
        // The last frame that showed it or planned it.
        quint64 usedInFrame = 0;
    };

    static QList<BoxedCharacter> boxed(const QList<Text> &texts);
    // Drops the longest unused coverage, beyond the budget, that this frame
    // needs not.
    void trim();
    Held rendered(const BoxedCharacter &character) const;
    const RunLengthCoverage &coverage(const BoxedCharacter &character);

    QHash<Key, Held> m_held;
    // The next frame's, rendered after this one.
    QList<BoxedCharacter> m_pending;
    QStringList m_lastShown;
    bool m_textsChanged = false;
    qsizetype m_budget;
    quint64 m_frame = 0;
};
