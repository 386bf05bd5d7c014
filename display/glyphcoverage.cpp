// SPDX-License-Identifier: MIT
#include "glyphcoverage.h"

#include "devicepixels.h"

#include <QElapsedTimer>
#include <QImage>
#include <QRegion>
#include <QtMath>

#include <algorithm>

namespace {

// One character takes Qt's outline rasteriser about 0.3 ms at the design
// size: input and Ticks wait no longer than a few of them.
constexpr qint64 renderSliceMs = 2;

// The device pixels a character's coverage spans: those of every digit and
// of the character at that place. Qt rounds outline coordinates that fall
// halfway between two 1/64 pixel steps away from zero, so where a glyph
// reaches past the device's left or top edge its box starts at that edge
// and keeps the coordinates the glyph has there.
QRect deviceBox(const QRectF &ink, const QTransform &toDevice)
{
    const QRectF mapped = toDevice.mapRect(ink);
    const QPoint margin(antialiasMargin, antialiasMargin);
    QRect box(QPoint(qFloor(mapped.left()), qFloor(mapped.top())) - margin,
              QSize(qCeil(mapped.width()) + 1 + 2 * antialiasMargin, qCeil(mapped.height()) + 1 + 2 * antialiasMargin));
    box.setLeft(qMax(box.left(), 0));
    box.setTop(qMax(box.top(), 0));
    return box;
}

QStringList characters(const QList<GlyphCoverage::Text> &texts)
{
    QStringList found;
    for (const GlyphCoverage::Text &text : texts) {
        QString shown;
        for (const PlacedCharacter &character : text.characters)
            shown += character.character;
        found.append(shown);
    }
    return found;
}

} // namespace

size_t qHash(const GlyphCoverage::Key &key, size_t seed)
{
    return qHashMulti(seed, key.font, key.character, key.scaleX, key.scaleY, key.origin.x(), key.origin.y());
}

QList<GlyphCoverage::BoxedCharacter> GlyphCoverage::boxed(const QList<Text> &texts)
{
    QList<BoxedCharacter> found;
    for (const Text &text : texts) {
        for (const PlacedCharacter &character : text.characters) {
            // A digit's ink lies within that of all digits.
            const QRect box = deviceBox(character.ink | text.digitsInk.translated(character.origin), text.toDevice);
            // Past the device's left edge a glyph has no pixels.
            if (box.isEmpty())
                continue;
            const Key key{text.font, character.character, text.toDevice.m11(), text.toDevice.m22(),
                          text.toDevice.map(character.origin) - box.topLeft()};
            found.append({key, box, text.toDevice, character.origin});
        }
    }
    return found;
}

void GlyphCoverage::prepare(const QList<Text> &shown, const QList<Text> &next)
{
    const QStringList shownCharacters = characters(shown);
    m_textsChanged = m_textsChanged || (!m_lastShown.isEmpty() && shownCharacters != m_lastShown);
    m_lastShown = shownCharacters;
    QList<BoxedCharacter> wanted = boxed(shown);
    const qsizetype shownCount = wanted.size();
    if (m_textsChanged)
        wanted.append(boxed(next));
    ++m_frame;
    for (const BoxedCharacter &character : std::as_const(wanted)) {
        if (const auto found = m_held.find(character.key); found != m_held.end())
            found->usedInFrame = m_frame;
    }
    trim();
    m_pending.clear();
    for (qsizetype i = shownCount; i < wanted.size(); ++i) {
        const BoxedCharacter &character = wanted[i];
        const bool planned = std::any_of(m_pending.cbegin(), m_pending.cend(),
                                         [&](const BoxedCharacter &pending) { return pending.key == character.key; });
        if (!planned && !m_held.contains(character.key))
            m_pending.append(character);
    }
}

void GlyphCoverage::draw(QImage &image, const QRegion &clip, const Text &text)
{
    const QRegion area = clip & (text.visible & image.rect());
    if (area.isEmpty())
        return;
    const RunLengthCoverage::Shades shades = RunLengthCoverage::shades(text.colour);
    for (const BoxedCharacter &character : boxed({text})) {
        const QRegion parts = area & character.box;
        if (!parts.isEmpty())
            coverage(character).blend(image, parts, character.box.topLeft(), shades);
    }
}

void GlyphCoverage::renderPending()
{
    QElapsedTimer slice;
    slice.start();
    while (!m_pending.isEmpty() && !slice.hasExpired(renderSliceMs)) {
        const BoxedCharacter character = m_pending.takeFirst();
        if (!m_held.contains(character.key))
            m_held.insert(character.key, rendered(character));
    }
    trim();
}

qsizetype GlyphCoverage::bytes() const
{
    qsizetype total = 0;
    for (const Held &held : m_held)
        total += held.coverage.bytes();
    return total;
}

void GlyphCoverage::trim()
{
    qsizetype total = bytes();
    while (total > m_budget) {
        auto oldest = m_held.end();
        for (auto entry = m_held.begin(); entry != m_held.end(); ++entry) {
            if (entry->usedInFrame < m_frame && (oldest == m_held.end() || entry->usedInFrame < oldest->usedInFrame))
                oldest = entry;
        }
        if (oldest == m_held.end())
            return;
        total -= oldest->coverage.bytes();
        m_held.erase(oldest);
    }
}

const RunLengthCoverage &GlyphCoverage::coverage(const BoxedCharacter &character)
{
    auto found = m_held.find(character.key);
    if (found == m_held.end())
        found = m_held.insert(character.key, rendered(character));
    found->usedInFrame = m_frame;
    return found->coverage;
}

GlyphCoverage::Held GlyphCoverage::rendered(const BoxedCharacter &character) const
{
    return {RunLengthCoverage::render(character.key.font, character.key.character, character.origin,
                                      character.toDevice, character.box),
            m_frame};
}
