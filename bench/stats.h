// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonObject>
#include <QList>

// Summaries of a series of samples.
namespace Stats {

double median(QList<double> samples);
// Nearest rank: the smallest sample that at least that fraction of the
// samples do not exceed.
double percentile(QList<double> samples, double fraction);
double largest(const QList<double> &samples);

// Median, p99 and largest, as a child reports them.
QJsonObject summary(const QList<double> &samples);

} // namespace Stats
