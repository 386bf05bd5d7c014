// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The about box's text, its lines joined by line breaks.
QString aboutText();
