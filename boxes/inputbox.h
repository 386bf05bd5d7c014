// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QWidget;

// Asks for one line of text in a small fixed-size modal dialog centred on the
// screen (the parent window's screen, or the primary one without a parent).
// Returns the text after "OK" and an empty text after "Cancel" or closing.
QString inputBox(const QString &title, const QString &prompt, QWidget *parent = nullptr);
