// SPDX-License-Identifier: MIT
#pragma once

#include <Qt>

class QWidget;

// Keeps the anchored sides of a child at the distance they have now from
// the same sides of its parent whenever the parent is resized: both sides of
// an axis anchored stretch the child, one side moves it with that side.
// Unanchored axes keep the child's place.
void anchor(QWidget *child, Qt::Edges edges);
