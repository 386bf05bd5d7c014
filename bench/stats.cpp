// SPDX-License-Identifier: MIT
#include "stats.h"

#include <algorithm>
#include <cmath>

namespace Stats {

// Reduces a series of samples to single figures. Sorting works on a copy, so the caller's order is
// kept, and an empty series gives NaN, which cannot be mistaken for a measured zero.
double median(QList<double> samples)
{
    if (samples.isEmpty())
        return qQNaN();
    std::sort(samples.begin(), samples.end());
    const qsizetype middle = samples.size() / 2;
    return samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

double percentile(QList<double> samples, double fraction)
{
    if (samples.isEmpty())
        return qQNaN();
    std::sort(samples.begin(), samples.end());
    // For 61 samples and 0.99, 60.39 rounds up to rank 61, index 60, the largest. The clamp keeps
    // a fraction of 0 at index 0.
    const auto rank = qsizetype(std::ceil(fraction * double(samples.size())));
    return samples[std::clamp<qsizetype>(rank - 1, 0, samples.size() - 1)];
}

double largest(const QList<double> &samples)
{
    return samples.isEmpty() ? qQNaN() : *std::max_element(samples.begin(), samples.end());
}

QJsonObject summary(const QList<double> &samples)
{
    return {{QStringLiteral("median"), median(samples)},
            {QStringLiteral("p99"), percentile(samples, 0.99)},
            {QStringLiteral("largest"), largest(samples)},
            {QStringLiteral("samples"), samples.size()}};
}

} // namespace Stats
