// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

// The application icon with all its square sizes.
QIcon appIcon();
