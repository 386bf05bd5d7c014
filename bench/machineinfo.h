// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonObject>

// The machine the figures come from.
QJsonObject machineInfo();
