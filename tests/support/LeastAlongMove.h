#pragma once

/// The brute-force search that the tests use to find how near a moving solid comes to a point.

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace Testing
{

/// The least of `distance` over [0, 1], or `least` when that is less: `samples` even steps, and each dip among them
/// followed down by halving the step `halvings` times. Dips more than `slack` above the least found so far are passed
/// over. `distance` must take values a step beyond either end.
template <class Distance>
double LeastAlongMove(const Distance& distance, int samples, int halvings, double slack, double least)
{
    std::vector<double> values;
    for (int k = -1; k <= samples + 1; ++k)
        values.push_back(distance(static_cast<double>(k) / samples));

    // The lowest dips first, so that the least found soon passes over the rest.
    std::vector<int> dips;
    for (int k = 0; k <= samples; ++k)
        if (values[k + 1] <= values[k] && values[k + 1] <= values[k + 2])
            dips.push_back(k);
    std::ranges::sort(dips, [&](int a, int b) { return values[a + 1] < values[b + 1]; });

    for (const int k : dips)
    {
        double best = values[k + 1];
        if (best > least + slack)
            continue;
        double t = static_cast<double>(k) / samples;
        for (double step = 0.5 / samples; step > 1.0 / (samples << halvings); step *= 0.5)
            for (const double next : {t - step, t + step})
                if (const double value = distance(next); value < best)
                    std::tie(best, t) = std::pair(value, next);
        least = std::min(least, best);
    }
    return least;
}

} // namespace Testing
