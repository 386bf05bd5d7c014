// SPDX-License-Identifier: MIT
#include "runlengthcoverage.h"

#include "devicepixels.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <algorithm>

namespace {

// What a span's length holds; longer runs are split.
constexpr int maxSpanLength = 0x7fff;

} // namespace

RunLengthCoverage::Shades RunLengthCoverage::shades(QRgb colour)
{
    Shades shades;
    const QRgb premultiplied = qPremultiply(colour);
    for (uint coverage = 0; coverage < shades.size(); ++coverage)
        shades[coverage] = byteMul(premultiplied, coverage);
    return shades;
}

// QPainter draws the character in white on a transparent image, whose
// alpha is then the coverage of each pixel. In 32 bits, as rendering
// straight into Alpha8 took 1.5 ms a character against 0.19 ms. Kept as
// runs, an 8 of the 467-pixel number takes 11 kB instead of its image's
// 0.3 MB; against such images of every digit at every place, the program
// holds 47.5 MB after 600 Ticks with cues instead of 59.6 MB (startup
// scenario on xcb; docs/benchmarks-history.md, "The characters' coverage").
RunLengthCoverage RunLengthCoverage::render(const QFont &font, QChar character, const QPointF &origin,
                                            const QTransform &toDevice, const QRect &box)
{
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setTransform(toDevice * QTransform::fromTranslate(-box.left(), -box.top()));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(origin, QString(character));
    painter.end();

    RunLengthCoverage covered;
    covered.m_rows.reserve(image.height() + 1);
    for (int y = 0; y < image.height(); ++y) {
        covered.m_rows.push_back({quint32(covered.m_spans.size()), quint32(covered.m_partial.size())});
        const auto *row = reinterpret_cast<const uint *>(image.constScanLine(y));
        int x = 0;
        while (x < image.width()) {
            const uint alpha = qAlpha(row[x]);
            const int start = x;
            if (alpha == 0) {
                ++x;
                continue;
            }
            if (alpha == 255) {
                while (x < image.width() && qAlpha(row[x]) == 255 && x - start < maxSpanLength)
                    ++x;
                covered.m_spans.push_back({quint16(start), quint16(x - start), false});
                continue;
            }
            for (; x < image.width() && qAlpha(row[x]) != 0 && qAlpha(row[x]) != 255 && x - start < maxSpanLength; ++x)
                covered.m_partial.push_back(quint8(qAlpha(row[x])));
            covered.m_spans.push_back({quint16(start), quint16(x - start), true});
        }
    }
    covered.m_rows.push_back({quint32(covered.m_spans.size()), quint32(covered.m_partial.size())});
    covered.m_spans.shrink_to_fit();
    covered.m_partial.shrink_to_fit();
    return covered;
}

void RunLengthCoverage::blend(QImage &image, const QRegion &parts, const QPoint &boxTopLeft,
                              const Shades &shades) const
{
    uchar *const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    for (const QRect &part : parts) {
        const int from = part.left() - boxTopLeft.x();
        const int to = part.right() + 1 - boxTopLeft.x();
        for (int y = part.top(); y <= part.bottom(); ++y) {
            auto *row = reinterpret_cast<uint *>(bits + y * bytesPerLine) + boxTopLeft.x();
            blendRow(row, y - boxTopLeft.y(), from, to, shades);
        }
    }
}

// By hand, as Qt draws no 8-bit coverage as fast: an Indexed8 image drawn
// through QPainter takes its generic span path, 0.16 to 0.6 ms a character.
// Wholly covered runs are a fill and edge pixels look their colour up in
// the shades: a Tick at 984 x 690, count 30, costs 0.169 to 0.187 ms so,
// against 0.202 to 0.246 ms with QPainter::drawImage of 32-bit images
// (tick-cost scenario; docs/benchmarks-history.md, "The characters' coverage").
void RunLengthCoverage::blendRow(uint *row, int boxRow, int from, int to, const Shades &shades) const
{
    const uint colour = shades[255];
    const bool opaque = qAlpha(colour) == 255;
    const quint8 *partial = m_partial.data() + m_rows[boxRow].firstPartial;
    for (quint32 s = m_rows[boxRow].firstSpan; s < m_rows[boxRow + 1].firstSpan; ++s) {
        const Span &span = m_spans[s];
        const quint8 *coverage = span.partial ? partial - span.x : nullptr;
        if (span.partial)
            partial += span.length;
        const int start = qMax(int(span.x), from);
        const int end = qMin(int(span.x) + int(span.length), to);
        if (start >= end)
            continue;
        if (!coverage && opaque) {
            std::fill(row + start, row + end, colour);
            continue;
        }
        for (int x = start; x < end; ++x) {
            const uint source = coverage ? shades[coverage[x]] : colour;
            row[x] = source + byteMul(row[x], 255 - qAlpha(source));
        }
    }
}

qsizetype RunLengthCoverage::bytes() const
{
    return qsizetype(m_spans.capacity() * sizeof(Span) + m_rows.capacity() * sizeof(Row) + m_partial.capacity());
}
