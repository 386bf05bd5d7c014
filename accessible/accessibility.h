// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class DisplayLabel;
class QWidget;

// What assistive technology (a screen reader, through AT-SPI or UI
// Automation) is told of the window's own widgets.
namespace Accessibility {

// Gives the display labels, the alert and plain widgets their interfaces: a
// plain top-level widget reads as a window, and decoration is left out of
// its children. To be called before those widgets are made.
void install();

// Keeps a widget that only adorns another out of the accessibility tree.
void setDecorative(QWidget *widget);

// Sets the label's text and, while assistive technology listens, tells it
// the text that changed; otherwise it does nothing more than setText().
void setAnnouncedText(DisplayLabel *label, const QString &text);

} // namespace Accessibility
