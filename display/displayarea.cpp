// SPDX-License-Identifier: MIT
#include "displayarea.h"

#include "devicepixels.h"
#include "displaylabel.h"
#include "hatchshape.h"

#include <QChildEvent>
#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>

namespace {

// Qt shares a fill of more than about 96 rows among its threads; waking
// them costs more than such a fill.
constexpr int bandPixels = 64;

// What the label draws of that text, on the painter's device pixels.
GlyphCoverage::Text text(const DisplayLabel &label, const QString &shown, const QPainter &painter)
{
    GlyphCoverage::Text text;
    text.font = label.font();
    text.colour = label.colour().rgba();
    text.characters = label.placedCharacters(shown);
    text.digitsInk = label.digitsInk();
    text.toDevice = QTransform::fromTranslate(label.x(), label.y()) * painter.deviceTransform();
    const QWidget *area = label.parentWidget();
    text.visible = mappedFill(label.rect() & area->rect().translated(-label.pos()), text.toDevice);
    return text;
}

// A count goes down by one each second: what its next Tick shows is
// rendered before that Tick.
QString nextCount(const QString &shown)
{
    bool isCount = false;
    const qlonglong count = shown.toLongLong(&isCount);
    return isCount ? QString::number(count - 1) : QString();
}

void addTexts(const QList<QWidget *> &layers, const QPainter &painter, QList<GlyphCoverage::Text> &shown,
              QList<GlyphCoverage::Text> &next)
{
    for (QWidget *layer : layers) {
        if (auto *label = qobject_cast<DisplayLabel *>(layer); label && label->isLaidOutByCharacters()) {
            shown.append(text(*label, label->text(), painter));
            next.append(text(*label, nextCount(label->text()), painter));
        }
    }
}

bool isLayer(const QObject *object)
{
    return qobject_cast<const DisplayLabel *>(object) || qobject_cast<const HatchShape *>(object);
}

void paintLayer(QPainter &painter, QWidget *layer)
{
    if (auto *label = qobject_cast<DisplayLabel *>(layer))
        label->paintLayer(painter);
    else if (auto *shape = qobject_cast<HatchShape *>(layer))
        shape->paintLayer(painter);
}

// The buffer the painter draws into, when it is one that blending can write.
QImage *rasterImage(QPainter &painter)
{
    QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice()
        || engine->paintDevice()->devType() != QInternal::Image)
        return nullptr;
    auto *image = static_cast<QImage *>(engine->paintDevice());
    const QImage::Format format = image->format();
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied ? image : nullptr;
}

} // namespace

DisplayArea::DisplayArea(QWidget *parent)
    : QWidget(parent)
{
    // A few images each time the event loop comes by, so that input and
    // the next Tick need not wait for them all.
    m_pendingTexts.setInterval(0);
    connect(&m_pendingTexts, &QTimer::timeout, this, [this] {
        m_texts.renderPending();
        if (!m_texts.hasPending()) {
            m_pendingTexts.stop();
            emit textsRendered();
        }
    });
}

void DisplayArea::childEvent(QChildEvent *event)
{
    // The child is not yet what it will be: which ones are layers is asked
    // when they paint.
    if (event->added())
        event->child()->installEventFilter(this);
    else if (event->removed())
        event->child()->removeEventFilter(this);
    QWidget::childEvent(event);
}

bool DisplayArea::eventFilter(QObject *watched, QEvent *event)
{
    return event->type() == QEvent::Paint && watched->parent() == this && isLayer(watched);
}

QList<QWidget *> DisplayArea::layers() const
{
    QList<QWidget *> found;
    for (QObject *child : children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && isLayer(widget) && !widget->isHidden())
            found.append(widget);
    }
    return found;
}

void DisplayArea::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    QImage *image = rasterImage(painter);
    QRegion clip = image ? painter.paintEngine()->systemClip() : QRegion();
    if (image && clip.isEmpty())
        clip = image->rect();
    const QList<QWidget *> drawn = layers();
    if (image) {
        QList<GlyphCoverage::Text> shown;
        QList<GlyphCoverage::Text> next;
        addTexts(drawn, painter, shown, next);
        m_texts.prepare(shown, next);
    }
    for (QWidget *layer : drawn) {
        if (!image || !blend(*image, clip, painter, layer))
            paintInBands(painter, layer, event->rect());
    }
    if (m_texts.hasPending() && !m_pendingTexts.isActive())
        m_pendingTexts.start();
}

bool DisplayArea::blend(QImage &image, const QRegion &clip, QPainter &painter, QWidget *layer)
{
    // A shaped text the label draws whole, by itself.
    if (auto *label = qobject_cast<DisplayLabel *>(layer); label && label->isLaidOutByCharacters()) {
        drawText(image, clip, painter, *label);
        return true;
    }
    auto *shape = qobject_cast<HatchShape *>(layer);
    if (!shape || !HatchCompositor::canBlend(*shape))
        return false;
    painter.save();
    painter.translate(layer->pos());
    const bool blended = m_hatches.blend(image, clip, painter, *shape);
    painter.restore();
    return blended;
}

void DisplayArea::drawText(QImage &image, const QRegion &clip, const QPainter &painter, const DisplayLabel &label)
{
    m_texts.draw(image, clip, text(label, label.text(), painter));
}

void DisplayArea::paintInBands(QPainter &painter, QWidget *layer, const QRect &damaged) const
{
    const QRect area = damaged & layer->geometry();
    const int band = qMax(1, int(bandPixels / devicePixelRatioF()));
    for (int top = area.top(); top <= area.bottom(); top += band) {
        painter.save();
        painter.setClipRect(QRect(area.left(), top, area.width(), qMin(band, area.bottom() + 1 - top)));
        painter.translate(layer->pos());
        paintLayer(painter, layer);
        painter.restore();
    }
}
