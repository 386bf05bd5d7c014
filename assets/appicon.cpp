// SPDX-License-Identifier: MIT
#include "appicon.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <iterator>

namespace {

constexpr int iconSizes[] = {16, 24, 32, 48, 64, 96, 128};

QPixmap readIconImage(int size)
{
    QImageReader reader(QStringLiteral(":/icons/tambrisk-%1.png").arg(size), "png");
    // Left to detect the format, Qt loads every image format plugin to ask
    // each whether it reads the file; PNG is Qt's own.
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// The smallest image at least as large as asked for, else the largest.
int bestIconSize(const QSize &wanted)
{
    const int side = std::max(wanted.width(), wanted.height());
    const auto fitting = std::find_if(std::begin(iconSizes), std::end(iconSizes), [side](int size) { return size >= side; });
    return fitting != std::end(iconSizes) ? *fitting : iconSizes[std::size(iconSizes) - 1];
}

// Decodes an image each time one is asked for and keeps none: the window
// system takes its own copy when the icon is set, and kept, the decoded
// images would hold their heap for the program's life.
class ResourceIconEngine : public QIconEngine
{
public:
    QIconEngine *clone() const override { return new ResourceIconEngine; }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int size : iconSizes)
            sizes.append(QSize(size, size));
        return sizes;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min({size.width(), size.height(), bestIconSize(size)});
        return QSize(side, side);
    }

    // Straight from the image, as Qt's own engine would scale it, but not
    // through that engine, which keeps every pixmap it hands out in
    // QPixmapCache. Only the disabled and selected looks, which a window's
    // icon never shows, go through it.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap image = readIconImage(bestIconSize(size));
        if (mode != QIcon::Normal && mode != QIcon::Active)
            return QIcon(image).pixmap(size, mode, state);
        const QSize actual = actualSize(size, mode, state);
        return image.size() == actual ? image : image.scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap shown = pixmap(rect.size(), mode, state);
        QRect target(QPoint(), shown.size());
        target.moveCenter(rect.center());
        painter->drawPixmap(target, shown);
    }
};

} // namespace

QIcon appIcon()
{
    return QIcon(new ResourceIconEngine);
}
