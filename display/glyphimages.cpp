// SPDX-License-Identifier: MIT
#include "glyphimages.h"

#include "devicepixels.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QtMath>

#include <algorithm>

namespace {

// Antialiasing may touch the pixel beside a glyph's exact outline.
constexpr int inkMargin = 2;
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
    const QPoint margin(inkMargin, inkMargin);
    // The extra pixel covers a fractional start: ink from 10.9 and 2 wide reaches pixel 12, while
    // two pixels from 10 would end at 11.
    QRect box(QPoint(qFloor(mapped.left()), qFloor(mapped.top())) - margin,
              QSize(qCeil(mapped.width()) + 1 + 2 * inkMargin, qCeil(mapped.height()) + 1 + 2 * inkMargin));
    // setLeft() and setTop() leave the opposite edge in place, so the box shrinks, and one wholly
    // past the edge becomes empty.
    box.setLeft(qMax(box.left(), 0));
    box.setTop(qMax(box.top(), 0));
    return box;
}

// One string per text, for comparing frames by their characters alone; a moved or recoloured text
// does not count as changed.
QStringList characters(const QList<GlyphImages::Text> &texts)
{
    QStringList found;
    for (const GlyphImages::Text &text : texts) {
        QString shown;
        for (const GlyphImages::Character &character : text.characters)
            shown += character.character;
        found.append(shown);
    }
    return found;
}

} // namespace

size_t qHash(const GlyphImages::Key &key, size_t seed)
{
    return qHashMulti(seed, key.font, key.character, key.scaleX, key.scaleY, key.origin.x(), key.origin.y());
}

QList<GlyphImages::Glyph> GlyphImages::glyphs(const QList<Text> &texts)
{
    QList<Glyph> found;
    for (const Text &text : texts) {
        for (const Character &character : text.characters) {
            // A digit's ink lies within that of all digits.
            const QRect box = deviceBox(character.ink | text.digitsInk.translated(character.origin), text.toDevice);
            // Past the device's left edge a glyph has no pixels.
            if (box.isEmpty())
                continue;
            // The origin is relative to the box, so the same character a whole number of pixels
            // away shares its coverage: origin 10.25 in a box at 8 and 50.25 in a box at 48 both
            // give 2.25. Of the transform only the scales are kept, so it must only scale and
            // translate.
            const Key key{text.font, character.character, text.toDevice.m11(), text.toDevice.m22(),
                          text.toDevice.map(character.origin) - box.topLeft()};
            found.append({key, box, text.toDevice, character.origin});
        }
    }
    return found;
}

void GlyphImages::prepare(const QList<Text> &shown, const QList<Text> &next)
{
    const QStringList shownCharacters = characters(shown);
    // Once set this stays set. An empty m_lastShown, as before the first frame, does not count as
    // a change.
    m_textsChanged = m_textsChanged || (!m_lastShown.isEmpty() && shownCharacters != m_lastShown);
    m_lastShown = shownCharacters;
    QList<Glyph> wanted = glyphs(shown);
    // Entries before this index are shown now and draw() renders them if missing; those from it on
    // belong to the next frame and may become pending.
    const qsizetype shownCount = wanted.size();
    if (m_textsChanged)
        wanted.append(glyphs(next));
    ++m_frame;
    // Marking has to come before trim(), which spares whatever carries the current frame number.
    for (const Glyph &glyph : std::as_const(wanted)) {
        if (const auto found = m_coverage.find(glyph.key); found != m_coverage.end())
            found->usedInFrame = m_frame;
    }
    trim();
    // The plan is rebuilt for each frame, so characters an earlier frame planned but did not
    // render are dropped unless wanted again.
    m_pending.clear();
    for (qsizetype i = shownCount; i < wanted.size(); ++i) {
        const Glyph &glyph = wanted[i];
        // A text and its shadow can ask for the same key; it is planned once.
        const bool planned = std::any_of(m_pending.cbegin(), m_pending.cend(),
                                         [&](const Glyph &pending) { return pending.key == glyph.key; });
        if (!planned && !m_coverage.contains(glyph.key))
            m_pending.append(glyph);
    }
}

void GlyphImages::draw(QImage &image, const QRegion &clip, const Text &text)
{
    // Limiting the area to the image keeps the direct writes below inside its buffer.
    const QRegion area = clip & (text.visible & image.rect());
    if (area.isEmpty())
        return;
    // The colour at each coverage, as Qt blends a solid colour.
    Shades shades;
    const QRgb colour = qPremultiply(text.colour);
    // Opaque white at coverage 128 gives 0x80808080: each channel is 255 * 128 / 255.
    for (uint coverage = 0; coverage < shades.size(); ++coverage)
        shades[coverage] = byteMul(colour, coverage);
    uchar *const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    for (const Glyph &glyph : glyphs({text})) {
        const QRegion parts = area & glyph.box;
        if (parts.isEmpty())
            continue;
        // Renders the character now if it is not held. The reference is used only within this
        // pass, as a later insertion may move the entry.
        const Coverage &covered = coverage(glyph);
        for (const QRect &part : parts) {
            const int from = part.left() - glyph.box.left();
            const int to = part.right() + 1 - glyph.box.left();
            for (int y = part.top(); y <= part.bottom(); ++y) {
                // The row pointer starts at the box's left column, so blendRow() uses one x for
                // both the image and the coverage.
                auto *row = reinterpret_cast<uint *>(bits + y * bytesPerLine) + glyph.box.left();
                blendRow(row, covered, y - glyph.box.top(), from, to, shades);
            }
        }
    }
}

void GlyphImages::blendRow(uint *row, const Coverage &covered, int boxRow, int from, int to, const Shades &shades)
{
    const uint colour = shades[255];
    const bool opaque = qAlpha(colour) == 255;
    // The entry after the last row, which render() adds, makes boxRow + 1 valid for the bottom row
    // too.
    for (quint32 s = covered.rows[boxRow]; s < covered.rows[boxRow + 1]; ++s) {
        const Span &span = covered.spans[s];
        const int start = qMax(int(span.x), from);
        const int end = qMin(int(span.x) + int(span.length), to);
        if (start >= end)
            continue;
        // With full coverage and an opaque colour nothing of the background remains, so
        // overwriting equals blending.
        if (span.offset < 0 && opaque) {
            std::fill(row + start, row + end, colour);
            continue;
        }
        // Shifted back by span.x so that it can be indexed by x: with offset 40 and span.x 5,
        // pixel 7 reads partial[42].
        const quint8 *coverage = span.offset < 0 ? nullptr : covered.partial.data() + span.offset - span.x;
        for (int x = start; x < end; ++x) {
            const uint source = coverage ? shades[coverage[x]] : colour;
            // The background keeps what the source's alpha leaves: 0x80808080 over opaque black
            // gives 0x80808080 + 0x7f000000 = 0xff808080.
            row[x] = source + byteMul(row[x], 255 - qAlpha(source));
        }
    }
}

void GlyphImages::renderPending()
{
    QElapsedTimer slice;
    slice.start();
    // The time is checked between characters, so the last one started may overrun the slice. The
    // caller repeats until hasPending() is false.
    while (!m_pending.isEmpty() && !slice.hasExpired(renderSliceMs)) {
        const Glyph glyph = m_pending.takeFirst();
        // draw() may have rendered this key since prepare() planned it.
        if (!m_coverage.contains(glyph.key))
            m_coverage.insert(glyph.key, render(glyph));
    }
    trim();
}

qsizetype GlyphImages::Coverage::bytes() const
{
    // Counts capacity rather than size, which is why render() shrinks its vectors.
    return qsizetype(spans.capacity() * sizeof(Span) + rows.capacity() * sizeof(quint32) + partial.capacity());
}

qsizetype GlyphImages::bytes() const
{
    qsizetype total = 0;
    for (const Coverage &covered : m_coverage)
        total += covered.bytes();
    return total;
}

void GlyphImages::trim()
{
    qsizetype total = bytes();
    // Entries last used in frame 7 go before those of frame 8. When only the current frame's are
    // left the loop stops, even above the budget.
    while (total > m_budget) {
        auto oldest = m_coverage.end();
        for (auto entry = m_coverage.begin(); entry != m_coverage.end(); ++entry) {
            if (entry->usedInFrame < m_frame && (oldest == m_coverage.end() || entry->usedInFrame < oldest->usedInFrame))
                oldest = entry;
        }
        if (oldest == m_coverage.end())
            return;
        // The size has to be read before erase() invalidates the iterator.
        total -= oldest->bytes();
        m_coverage.erase(oldest);
    }
}

const GlyphImages::Coverage &GlyphImages::coverage(const Glyph &glyph)
{
    auto found = m_coverage.find(glyph.key);
    if (found == m_coverage.end())
        found = m_coverage.insert(glyph.key, render(glyph));
    found->usedInFrame = m_frame;
    return *found;
}

// QPainter draws the character in white on a transparent image, whose
// alpha is then the coverage of each pixel.
GlyphImages::Coverage GlyphImages::render(const Glyph &glyph) const
{
    QImage image(glyph.box.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Moves the box's corner to 0, 0 after the device transform, so the glyph keeps its position
    // within the pixel.
    painter.setTransform(glyph.toDevice * QTransform::fromTranslate(-glyph.box.left(), -glyph.box.top()));
    painter.setFont(glyph.key.font);
    painter.setPen(Qt::white);
    painter.drawText(glyph.origin, QString(glyph.key.character));
    painter.end();

    Coverage covered;
    covered.usedInFrame = m_frame;
    covered.rows.reserve(image.height() + 1);
    for (int y = 0; y < image.height(); ++y) {
        covered.rows.push_back(quint32(covered.spans.size()));
        const auto *row = reinterpret_cast<const uint *>(image.constScanLine(y));
        int x = 0;
        // Alphas 0, 90, 255, 255, 40 give three spans: x 1 length 1 at offset 0, x 2 length 2
        // wholly covered, and x 4 length 1 at offset 1, with 90 and 40 in partial. Transparent
        // pixels get no span.
        while (x < image.width()) {
            const uint alpha = qAlpha(row[x]);
            const int start = x;
            if (alpha == 0) {
                ++x;
                continue;
            }
            if (alpha == 255) {
                while (x < image.width() && qAlpha(row[x]) == 255)
                    ++x;
                covered.spans.push_back({quint16(start), quint16(x - start), -1});
                continue;
            }
            const auto offset = qint32(covered.partial.size());
            for (; x < image.width() && qAlpha(row[x]) != 0 && qAlpha(row[x]) != 255; ++x)
                covered.partial.push_back(quint8(qAlpha(row[x])));
            covered.spans.push_back({quint16(start), quint16(x - start), offset});
        }
    }
    // Closes the last row. A row without spans has the same start as the one after it.
    covered.rows.push_back(quint32(covered.spans.size()));
    covered.spans.shrink_to_fit();
    covered.partial.shrink_to_fit();
    return covered;
}
