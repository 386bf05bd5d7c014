// SPDX-License-Identifier: MIT
#include "accessibility.h"

#include "accessiblealert.h"
#include "accessibledisplaylabel.h"
#include "displaylabel.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

const char decorativeProperty[] = "accessibilityDecorative";

bool isDecorative(const QObject *object)
{
    return object && object->property(decorativeProperty).toBool();
}

// A plain widget whose decorative children are left out. Qt gives a plain
// widget the role of a client area, also when it is a top-level window.
class AccessibleContainer : public QAccessibleWidget
{
public:
    explicit AccessibleContainer(QWidget *widget)
        : QAccessibleWidget(widget)
    {
    }

    QAccessible::Role role() const override
    {
        return widget()->windowType() == Qt::Window ? QAccessible::Window : QAccessibleWidget::role();
    }

    int childCount() const override { return static_cast<int>(children().size()); }

    QAccessibleInterface *child(int index) const override { return children().value(index); }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return static_cast<int>(children().indexOf(child));
    }

private:
    QList<QAccessibleInterface *> children() const
    {
        QList<QAccessibleInterface *> shown;
        for (int i = 0, count = QAccessibleWidget::childCount(); i < count; ++i) {
            QAccessibleInterface *child = QAccessibleWidget::child(i);
            if (child && !isDecorative(child->object()))
                shown.append(child);
        }
        return shown;
    }
};

QAccessibleInterface *createInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String("DisplayLabel"))
        return new AccessibleDisplayLabel(static_cast<DisplayLabel *>(object));
    // A notification rather than an alert: Orca's script for Qt programs
    // speaks only the former when it appears.
    if (className == QLatin1String("AccessibleAlert"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
    // Reached by every class that Qt's own factory does not know.
    if (className == QLatin1String("QWidget"))
        return new AccessibleContainer(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

namespace Accessibility {

void install()
{
    // Qt keeps a factory only once, however often it is installed.
    QAccessible::installFactory(createInterface);
}

void setDecorative(QWidget *widget)
{
    widget->setProperty(decorativeProperty, true);
}

void setAnnouncedText(DisplayLabel *label, const QString &text)
{
    if (!QAccessible::isActive()) {
        label->setText(text);
        return;
    }
    const QString before = label->text();
    label->setText(text);
    if (text == before)
        return;
    QAccessibleTextUpdateEvent changed(label, 0, before, text);
    QAccessible::updateAccessibility(&changed);
    // The name is the text, so readers that keep names learn it too.
    QAccessibleEvent renamed(label, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
}

} // namespace Accessibility
