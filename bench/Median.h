#pragma once

#include <QtGlobal>
#include <algorithm>
#include <vector>

// The median of the benchmarks' timings, in the unit they were taken in.
inline double median(std::vector<qint64> times) {
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    return n % 2 ? double(times[n / 2]) : (times[n / 2 - 1] + times[n / 2]) / 2.0;
}
